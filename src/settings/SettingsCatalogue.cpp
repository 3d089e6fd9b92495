#include "settings/SettingsCatalogue.h"

#include <array>
#include <cstddef>

namespace {

using S = Setting;
using F = SettingForm;
using W = SettingWritten;
using G = SettingGroup;
using R = ReadRule;

// clang-format off
constexpr std::array catalogue{
    // Main window, read at start-up.
    SettingEntry{S::Spell,          "Spell",          F::Switch,    "1",  W::AtExit,   G::MainWindow, R::Switch},
    SettingEntry{S::Sample,         "Sample",         F::Switch,    "1",  W::AtExit,   G::MainWindow, R::Switch},
    SettingEntry{S::MemAid,         "MemAid",         F::Switch,    "1",  W::AtExit,   G::MainWindow, R::Switch},
    SettingEntry{S::MemRoot,        "MemRoot",        F::Switch,    "1",  W::AtExit,   G::MainWindow, R::Switch},
    SettingEntry{S::MergeNum,       "MergeNum",       F::Number,    "25", W::AtExit,   G::MainWindow, R::PlainDecimal},
    SettingEntry{S::FuzzySearch,    "FuzzySearch",    F::Switch,    "1",  W::OnChange, G::MainWindow, R::Switch},
    SettingEntry{S::LoadAccurate,   "LoadAccurate",   F::Switch,    "1",  W::OnChange, G::MainWindow, R::Switch},
    SettingEntry{S::ReadSampleCN,   "ReadSampleCN",   F::Switch,    "0",  W::OnChange, G::MainWindow, R::Switch},
    SettingEntry{S::AutoSearch,     "AutoSearch",     F::Switch,    "1",  W::OnChange, G::MainWindow, R::OnlyOneIsOn},
    SettingEntry{S::Mean,           "Mean",           F::Switch,    "1",  W::AtExit,   G::MainWindow, R::Switch},
    SettingEntry{S::DispMouseDelay, "DispMouseDelay", F::Switch,    "1",  W::OnChange, G::MainWindow, R::Switch},
    SettingEntry{S::DispMouse,      "DispMouse",      F::Switch,    "1",  W::OnChange, G::MainWindow, R::Switch},
    SettingEntry{S::DispMode,       "DispMode",       F::Choice,    "1",  W::AtExit,   G::MainWindow, R::Choice, 1, 3},
    SettingEntry{S::WLC,            "WLC",            F::Switch,    "1",  W::AtExit,   G::MainWindow, R::Switch},
    SettingEntry{S::SLCtext,        "SLCtext",        F::ReplacementList,
                 "sb.=somebody;sth.=something;swh.=somewhere;",
                 W::OnConfirm, G::MainWindow, R::AsStored},
    // The box's initial text ends with a line break; a blank box is reset to this text without it.
    SettingEntry{S::WLCtext,        "WLCtext",        F::ReplacementList,
                 "adv.=副词;aux.=助;v.=动词;vi.=不及物动词;vt.=及物动词;pron.=代词;n.=名词;a.=形容词;"
                 "adj.=形容词;ad.=副词;num.=数词;art.=冠词;prep.=介词;conj.=连词;int.=感叹词;pl.=复数;"
                 "sing.=单数;u.=不可数名词;pp.=过去分词;pt.=过去式;abbr.=略语;c.=可数名词;[C]=可数名词;"
                 "[U]=不可数名词;\r\n",
                 W::OnConfirm, G::MainWindow, R::AsStored},
    SettingEntry{S::UseSampleDB,    "UseSampleDB",    F::Switch,    "0",  W::Never,    G::MainWindow, R::OnlyOneIsOn},

    // Settings window, read when it loads. Empty voice names mean "the engine's default choice".
    SettingEntry{S::VOICE1,         "VOICE1",         F::VoiceName, "",   W::OnConfirm, G::Voice, R::AsStored},
    SettingEntry{S::VOICEC,         "VOICEC",         F::VoiceName, "",   W::OnConfirm, G::Voice, R::AsStored},
    // Speech rates, -10 (slower) to 10 (faster).
    SettingEntry{S::EnTTSRate,      "EnTTSRate",      F::Number,    "0",  W::OnChange,  G::Voice, R::Clamped, -10, 10},
    SettingEntry{S::ChTTSRate,      "ChTTSRate",      F::Number,    "0",  W::OnChange,  G::Voice, R::Clamped, -10, 10},
    // An index path defaults to the prompt its box shows, which names no file.
    SettingEntry{S::IDX,            "IDX",            F::Path,      "请输入英语单词语音库索引文件",
                 W::OnConfirm, G::Voice, R::AsStored},
    SettingEntry{S::IDXCN,          "IDXCN",          F::Path,      "请输入单词中文词意语音库索引文件",
                 W::OnConfirm, G::Voice, R::AsStored},
    SettingEntry{S::NoSampleLRC,    "NoSampleLRC",    F::Switch,    "0",  W::OnChange,  G::Voice, R::Switch},
    SettingEntry{S::SplitSampleRapid, "SplitSampleRapid", F::Switch, "0", W::OnChange,  G::Voice, R::Switch},
    SettingEntry{S::CheckFile,      "CheckFile",      F::Switch,    "0",  W::OnChange,  G::Voice, R::Switch},
    SettingEntry{S::MeanAll,        "MeanAll",        F::Switch,    "1",  W::OnChange,  G::Voice, R::Switch},
    SettingEntry{S::ECTTS,          "ECTTS",          F::Switch,    "1",  W::OnChange,  G::Voice, R::Switch},
    SettingEntry{S::IDXSample,      "IDXSample",      F::Path,      "请输入英语例句语音库索引文件",
                 W::OnConfirm, G::Voice, R::AsStored},
    // Repetition counts, one digit each: a count below 1 is 1, one above 9 is 9.
    SettingEntry{S::WordTimes,      "WordTimes",      F::Number,    "1",  W::OnConfirm, G::Voice, R::Clamped, 1, 9},
    SettingEntry{S::LetterTimes,    "LetterTimes",    F::Number,    "1",  W::OnConfirm, G::Voice, R::Clamped, 1, 9},
    SettingEntry{S::SampleTimes,    "SampleTimes",    F::Number,    "1",  W::OnConfirm, G::Voice, R::Clamped, 1, 9},
    SettingEntry{S::MeanTimes,      "MeanTimes",      F::Number,    "1",  W::OnConfirm, G::Voice, R::Clamped, 1, 9},
    // Pauses in seconds, up to three characters each: a longer stored text is read as the
    // first three, as its box holds it.
    SettingEntry{S::WordSpaceTime,  "WordSpaceTime",  F::Number,    "1",  W::OnConfirm, G::Voice, R::AsStored, 0, 3},
    SettingEntry{S::SampleSpaceTime, "SampleSpaceTime", F::Number,  "2",  W::OnConfirm, G::Voice, R::AsStored, 0, 3},
    SettingEntry{S::MeanSpaceTime,  "MeanSpaceTime",  F::Number,    "1",  W::OnConfirm, G::Voice, R::AsStored, 0, 3},
    // Stored with this spelling; names match without regard to case.
    SettingEntry{S::MeancnSpaceTime, "MeancnSpacetime", F::Number,  "1",  W::OnConfirm, G::Voice, R::AsStored, 0, 3},
    SettingEntry{S::LetterSpaceTime, "LetterSpaceTime", F::Number,  "1",  W::OnConfirm, G::Voice, R::AsStored, 0, 3},
    // Seconds before the hover meaning fades; up to three characters, like the pauses.
    SettingEntry{S::Delaytime,      "Delaytime",      F::Number,    "1",  W::OnConfirm, G::Voice, R::AsStored, 0, 3},
    SettingEntry{S::UseLongmanSample, "UseLongmanSample", F::Switch, "1", W::OnChange,  G::Voice, R::Switch},
    SettingEntry{S::UseExtSample,   "UseExtSample",   F::Switch,    "1",  W::OnChange,  G::Voice, R::Switch},
    SettingEntry{S::ArrowKey,       "ArrowKey",       F::Switch,    "0",  W::OnChange,  G::Voice, R::Switch},
    SettingEntry{S::CNSample,       "CNSample",       F::Switch,    "0",  W::OnChange,  G::Voice, R::Switch},
    // Position in 16, 24, 32, 40, 48, 56, 64, 96, 128 kbps; "2" is 32 kbps.
    SettingEntry{S::Mp3Rate,        "Mp3Rate",        F::ListIndex, "2",  W::OnConfirm, G::Voice, R::ListIndex, 0, 8},
    SettingEntry{S::Sequence,       "Sequence",       F::Choice,    "4",  W::OnConfirm, G::Voice, R::Choice, 1, 5},
    SettingEntry{S::WordSelect,     "WordSelect",     F::Choice,    "1",  W::OnConfirm, G::Voice, R::Choice, 1, 3},

    // Sentence chooser, read when it loads.
    SettingEntry{S::KeyWordMatch,   "KeyWordMatch",   F::Switch,    "0",  W::OnChange,  G::Chooser, R::Switch},
    SettingEntry{S::PhraseAutoFuzzy, "PhraseAutoFuzzy", F::Switch,  "1",  W::OnChange,  G::Chooser, R::Switch},

    // Output extras, read with the voice settings. LrcEncoding is "GBK" or "UTF-8" (any other
    // text counts as "GBK").
    SettingEntry{S::Mp3Tags,        "Mp3Tags",        F::Switch,    "1",  W::OnChange,  G::Voice, R::Switch},
    SettingEntry{S::MatchLoudness,  "MatchLoudness",  F::Switch,    "1",  W::OnChange,  G::Voice, R::Switch},
    SettingEntry{S::LrcEncoding,    "LrcEncoding",    F::Text,      "GBK", W::OnChange, G::Voice, R::AsStored},
    SettingEntry{S::ClipCache,      "ClipCache",      F::Switch,    "1",  W::OnChange,  G::Voice, R::Switch},

    SettingEntry{S::StorePassword,  "StorePassword",  F::Text,      "Rq7vLm2pXz9tBn4wKc6s",
                 W::Never, G::Internal, R::AsStored},
};
// clang-format on

constexpr bool inEnumeratorOrder()
{
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (static_cast<std::size_t>(catalogue[i].setting) != i)
            return false;
    }
    return catalogue.size() == static_cast<std::size_t>(Setting::StorePassword) + 1;
}
static_assert(inEnumeratorOrder(), "one catalogue row per Setting, in enumerator order");

} // namespace

std::span<const SettingEntry> settingCatalogue()
{
    return catalogue;
}

const SettingEntry &settingEntry(Setting setting)
{
    return catalogue[static_cast<std::size_t>(setting)];
}
