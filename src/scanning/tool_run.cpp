#include "scanning/tool_run.h"
#include "receiver/receiver.h"
#include "scanning/level_sample.h"
#include "drivers/rx_link.h"
#include "platform/clock.h"
#include "shell/file_kinds.h"
#include "shell/globals.h"

// level_sample.h keeps the driver objects behind forward declarations; the
// sampler's destructor needs them whole.
#include "drivers/ar7030/clsar7030.h"
#include "drivers/nrd535/clsnrd535.h"
#include "drivers/nrd545/clsnrd545.h"
#include "drivers/rx320/clsrx320.h"

namespace dovrane {

ToolRun::ToolRun(MeasurementTool tool, MeasurementRun::Options options) : tool_(tool), run_(options) {}

ToolRun::~ToolRun() = default;

void ToolRun::open(bool withSampler, ToolFiles files) {
    interlock_ = std::make_unique<MeasurementInterlock>(tool_);
    if (withSampler) sampler_ = std::make_unique<LevelSampler>();
    kind_ = files.kind;
    if (kind_ > 0) {
        registerLoader(kind_, 0, std::move(files.loader));
        registerWriter(kind_, std::move(files.writer));
    }
}

void ToolRun::close(const std::function<void()>& stopControls) {
    endRun(stopControls);
    sampler_.reset();
    interlock_.reset();
    if (kind_ > 0) {
        registerLoader(kind_, 0, nullptr);
        registerWriter(kind_, nullptr);
        kind_ = 0;
    }
    link_.release();
}

void ToolRun::begin() {
    link_.begin();
    run_.begin();
}

void ToolRun::endRun(const std::function<void()>& stopControls) {
    if (stopControls) stopControls();
    // With the receiver gone the release cannot go out: the count drops all
    // the same, so nothing stays held, and the run's stop tells of the
    // silence as it does.
    run_.end();
}

void ToolRun::stop(const std::function<void()>& stopControls) {
    endRun(stopControls);
    link_.release();
}

void ToolRun::stopWith(const std::function<void()>& stopControls, const QString& text, const QString& title) {
    endRun(stopControls);
    link_.stopped(text, title);
}

void ToolRun::renewSampler() { sampler_ = std::make_unique<LevelSampler>(); }

void AliveCheck::start() { lastMs_ = Clock::steadyMs(); }

bool AliveCheck::due() {
    if (Clock::steadyMs() - lastMs_ < EveryMs) return false;
    start();
    return true;
}

void RunLink::begin() {
    silence_.answered();
    alive_.start();
    questionFailed_ = false;
}

bool RunLink::failed() {
    notice_.failed();
    return silence_.failed();
}

void RunLink::answered() {
    silence_.answered();
    notice_.release();
}

std::optional<bool> RunLink::askAfter(TuneResult tuned) {
    // A tuning only shows that the line takes bytes, not that the receiver
    // is there.
    if (tuned == TuneResult::Failed || !alive_.due()) return std::nullopt;
    return receiver().answers(RxType);
}

bool RunLink::judge(TuneResult tuned, std::optional<bool> answered) {
    if (tuned == TuneResult::Failed || answered == false) {
        questionFailed_ = questionFailed_ || answered == false;
        return failed();
    }
    if (answered == true) {
        questionFailed_ = false;
        this->answered();
    } else if (!questionFailed_) {
        sent();
    }
    return false;
}

} // namespace dovrane
