#pragma once

#include <array>
#include <span>

// Every setting that outlives a run. The enumerators are the stored value names, and their order is
// the order in which they are read: the main window's options (Spell to WLC) and the two
// replacement lists at start-up, the voice settings when the settings window loads, the two search
// options when the sentence chooser loads.
enum class Setting {
    Spell,
    Sample,
    MemAid,
    MemRoot,
    MergeNum,
    FuzzySearch,
    LoadAccurate,
    ReadSampleCN,
    AutoSearch,
    Mean,
    DispMouseDelay,
    DispMouse,
    DispMode,
    WLC,
    SLCtext,
    WLCtext,
    UseSampleDB,

    VOICE1,
    VOICEC,
    EnTTSRate,
    ChTTSRate,
    IDX,
    IDXCN,
    NoSampleLRC,
    SplitSampleRapid,
    CheckFile,
    MeanAll,
    ECTTS,
    IDXSample,
    WordTimes,
    LetterTimes,
    SampleTimes,
    MeanTimes,
    WordSpaceTime,
    SampleSpaceTime,
    MeanSpaceTime,
    MeancnSpaceTime,
    LetterSpaceTime,
    Delaytime,
    UseLongmanSample,
    UseExtSample,
    ArrowKey,
    CNSample,
    Mp3Rate,
    Sequence,
    WordSelect,

    KeyWordMatch,
    PhraseAutoFuzzy,
    // Output extras, read with the voice settings: ID3 tags with the lines in every MP3, clips
    // brought to one loudness, the LRC files' encoding ("GBK" or "UTF-8"), spoken clips kept for
    // later runs.
    Mp3Tags,
    MatchLoudness,
    LrcEncoding,
    ClipCache,

    // The record stores' password. Never written, never logged or shown.
    StorePassword,
};

// How a setting's text is to be understood.
// The MP3 bit rates in kbps that Mp3Rate chooses among, by position.
inline constexpr std::array<int, 9> Mp3Bitrates = { 16, 24, 32, 40, 48, 56, 64, 96, 128 };

enum class SettingForm {
    Switch, // "1" on, "0" off
    Number, // decimal text as typed
    Choice, // "1" for the first option
    ListIndex, // zero-based position in a fixed list
    VoiceName, // a speech voice's description
    Path,
    ReplacementList,
    Text,
};

enum class SettingWritten { OnChange, OnConfirm, AtExit, Never };

// Who reads the setting: start-up for the main window, the settings window, the sentence chooser.
enum class SettingGroup { MainWindow, Voice, Chooser, Internal };

// How a stored text becomes the live value (an absent value always leaves it alone; an empty
// text is read by the rule).
enum class ReadRule {
    AsStored,
    Switch, // only the text opposite the default ("0" or "1") changes it
    OnlyOneIsOn, // "1" turns it on, anything else off
    PlainDecimal, // the leading number, written without a needless fraction
    Choice, // taken when exactly one of "lowest".."highest"
    ListIndex, // the leading number, or the default when outside lowest..highest
    Clamped, // the leading number, rounded and held within lowest..highest
};

struct SettingEntry
{
    Setting setting;
    const char *storedName; // ASCII; matched without regard to case
    SettingForm form;
    const char *defaultText; // UTF-8
    SettingWritten written;
    SettingGroup group;
    ReadRule readRule;
    int lowest = 0;
    int highest = 0;
};

// One entry per Setting, in enumerator order.
std::span<const SettingEntry> settingCatalogue();
const SettingEntry &settingEntry(Setting setting);
