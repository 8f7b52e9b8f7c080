/*
 * Puts every piece of program-wide state back to its start value, and keeps a list of further
 * resets that tools register for the values they own. resetGlobals clears the shell's own values
 * first. It then resets the model tables, the receiver link, the receiver and the facade, and runs
 * the registered resets last, in the order they were registered. handSetUpToDrivers gives the
 * driver layer a reader of Settings by index.
 */
#include "shell/globals.h"
#include "receiver/receiver.h"
#include "drivers/model_tables.h"
#include "drivers/rx_link.h"
#include "drivers/set_up_values.h"
#include "shell/facade.h"

#include <vector>

namespace dovrane {

namespace {
// A function-local static is built on its first call, so a registration made from any file's
// start-up code finds the list already constructed.
std::vector<std::function<void()>>& globalsResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void registerGlobalsReset(std::function<void()> reset) {
    // An empty std::function is dropped here, so resetGlobals never calls an empty target, which
    // would throw std::bad_function_call.
    if (reset) globalsResets().push_back(std::move(reset));
}

void handSetUpToDrivers() {
    // The reader looks at Settings each time it is called, so later edits are seen. An index
    // outside 0..32 gives 0.0f: readValue(-1) and readValue(33) give 0, while readValue(2) gives
    // Settings[2].
    setup::readValuesWith([](int i) { return i >= 0 && size_t(i) < Settings.size() ? Settings[size_t(i)] : 0.0f; });
}

void resetGlobals() {
    DataFolder.clear();
    ConfiguredDataFolder.clear();
    NextStartDataFolder.clear();
    ConfigDir.clear();
    RxLatitude.clear();
    RxLongitude.clear();
    RxType = 0;
    ConfiguredRxType = 0;
    Settings.fill(0);
    FormLeft.fill(0);
    FormTop.fill(0);
    for (auto* a : {&FileKindDir, &FileKindPrefix, &FileKindMask, &FileKindDefaultName, &FileKindPath, &FileKindName})
        for (QString& s : *a) s.clear();
    for (QString& s : RegionCodes) s.clear();
    for (QString& s : StepTable) s.clear();
    FileKind = 0;
    FileSubKind = 0;
    FindSourceKind = 0;
    LocalTimeText.clear();
    UtcTimeText.clear();
    UtcStamp.clear();
    for (QString& s : ChosenPortDevice) s.clear();
    CommRxEnabled = false;
    TrackFreq = 0;
    TrackingActive = false;
    SpecFileSlot = 0;
    PropFileSlot = 0;
    // Only the flags are cleared; nothing here closes a window.
    for (bool* f : {&WelcomeOpen, &AboutOpen, &SetUpOpen, &AR7030Open, &NRD535Open, &NRD545Open, &RX320Open,
                    &NoRxOpen, &LoadfileOpen, &SavefileOpen, &Last20Open, &ScratchpadOpen, &BdxcOpen, &OwnOpen,
                    &Files320Open, &Ilg2rxOpen, &ILGfinddbfOpen, &IlgqueryOpen, &IlgqsortOpen, &ConvertILGOpen,
                    &ConvertAeroOpen, &Aero2rxOpen, &AeroqueryOpen, &TrackingOpen, &LogOpen, &LogFormatOpen,
                    &LoginputOpen, &LogsortOpen, &MemmanOpen, &MemcellOpen, &SmeterOpen, &SpectrumOpen,
                    &SpectrumlimitsOpen, &ScanlistOpen, &ScanpairsOpen, &PropagationOpen, &Prop2prt2Open,
                    &RxClockOpen, &RxTimerOpen, &RttyOpen, &UserdefsOpen, &Userdefs545Open, &AdvancedDSPOpen})
        *f = false;
    resetModelTables();
    noteRxSuccess();
    receiver().reset();
    resetFacade();
    // The list itself is kept, so the same resets run again on every later call of resetGlobals.
    for (const auto& reset : globalsResets()) reset();
}

} // namespace dovrane
