/*
 * Tests ReplacementTable, which turns "find=replace;" list text into ordered pairs and applies
 * them to text. What parse keeps depends on the ReplacementKind and on the ParseMoment: editing,
 * start-up or saving. The pairs are compared as a Pairs list. apply runs each pair over the whole
 * text in list order, so later pairs see the results of earlier ones. The default lists from
 * SettingsStore serve both as parse input and as apply fixtures.
 */
#include "settings/ReplacementTable.h"
#include "settings/SettingsStore.h"

#include <QTest>

using Pairs = QList<QPair<QString, QString>>;
// The metatype declarations let QTest columns and QFETCH carry these enum types.
Q_DECLARE_METATYPE(ReplacementKind)
Q_DECLARE_METATYPE(ParseMoment)

class ReplacementTableTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ReplacementKind>("kind");
        QTest::addColumn<ParseMoment>("moment");
        QTest::addColumn<Pairs>("expected");
        const auto word = ReplacementKind::Word;
        const auto partOfSpeech = ReplacementKind::PartOfSpeech;

        // Pieces end at ";". A final piece with no ";" is still kept at Edit, with its replace
        // text wrapped in 。 on both sides.
        QTest::newRow("typed without final ;: the tail is wrapped")
            << u"a=bc;d=ef;g=hi"_qs << word << ParseMoment::Edit
            << Pairs { { u"a"_qs, u"bc"_qs }, { u"d"_qs, u"ef"_qs }, { u"g"_qs, u"。hi。"_qs } };
        QTest::newRow("same list at start-up with ; appended")
            << u"a=bc;d=ef;g=hi;"_qs << word << ParseMoment::StartUp
            << Pairs { { u"a"_qs, u"bc"_qs }, { u"d"_qs, u"ef"_qs }, { u"g"_qs, u"hi"_qs } };
        // A text with a single ";" keeps that ";" in the replace text, and the pair is wrapped as
        // if it were an unterminated tail.
        QTest::newRow("one ; does not split") << u"sb.=somebody;"_qs << word << ParseMoment::StartUp
                                              << Pairs { { u"sb."_qs, u"。somebody;。"_qs } };
        // Pieces with an empty find, an empty replace, or no "=" are dropped, leaving only k=v.
        QTest::newRow("empty find, nothing after =, no =")
            << u"=x;y=;k=v;z;"_qs << word << ParseMoment::StartUp << Pairs { { u"k"_qs, u"v"_qs } };
        // At Edit a replace shorter than two characters drops the pair, even when it ends with
        // ";".
        QTest::newRow("edit wants two characters after =")
            << u"a=b;c=de;f=g"_qs << word << ParseMoment::Edit << Pairs { { u"c"_qs, u"de"_qs } };
        QTest::newRow("start-up tail wants two characters")
            << u"a=b;c=d;e=f"_qs << word << ParseMoment::StartUp
            << Pairs { { u"a"_qs, u"b"_qs }, { u"c"_qs, u"d"_qs } };
        // Save keeps a one-character tail that Edit and StartUp would drop, and wraps it.
        QTest::newRow("save takes a one-character tail")
            << u"a=b;c=d;e=f"_qs << word << ParseMoment::Save
            << Pairs { { u"a"_qs, u"b"_qs }, { u"c"_qs, u"d"_qs }, { u"e"_qs, u"。f。"_qs } };
        // Only the first "=" splits, so any later "=" belongs to the replace text.
        QTest::newRow("first = splits") << u"a=b=c;d==;"_qs << word << ParseMoment::StartUp
                                        << Pairs { { u"a"_qs, u"b=c"_qs }, { u"d"_qs, u"="_qs } };
        // PartOfSpeech wraps every replace, not only an unterminated tail.
        QTest::newRow("part of speech wraps every pair")
            << u"n.=名词;v.=动词;"_qs << partOfSpeech << ParseMoment::StartUp
            << Pairs { { u"n."_qs, u"。名词。"_qs }, { u"v."_qs, u"。动词。"_qs } };
        // The "\r\n" after a ";" is not trimmed. It starts the next find text.
        QTest::newRow("line break belongs to the next find text")
            << u"a=bc;\r\nd=ef;"_qs << word << ParseMoment::StartUp
            << Pairs { { u"a"_qs, u"bc"_qs }, { u"\r\nd"_qs, u"ef"_qs } };
        QTest::newRow("empty") << QString() << word << ParseMoment::StartUp << Pairs {};
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(ReplacementKind, kind);
        QFETCH(ParseMoment, moment);
        QFETCH(Pairs, expected);
        QCOMPARE(ReplacementTable::parse(text, kind, moment).pairs(), expected);
    }

    void partOfSpeechDefaultGives24WrappedPairs()
    {
        QString text = SettingsStore::defaultText(Setting::WLCtext);
        QVERIFY(text.endsWith(u"\r\n"_qs));
        // Appending ";" reproduces the start-up input, giving 24 wrapped pairs. No find text may
        // contain a newline, though the default text ends with "\r\n".
        text += u';'; // as start-up appends it
        const Pairs pairs
            = ReplacementTable::parse(text, ReplacementKind::PartOfSpeech, ParseMoment::StartUp)
                  .pairs();
        QCOMPARE(pairs.size(), 24);
        for (const auto &[find, replace] : pairs) {
            QVERIFY2(replace.startsWith(u'。') && replace.endsWith(u'。'), qPrintable(replace));
            QVERIFY(!find.contains(u'\n'));
        }
        QCOMPARE(pairs.first(), qMakePair(u"adv."_qs, u"。副词。"_qs));
        QCOMPARE(pairs.last(), qMakePair(u"[U]"_qs, u"。不可数名词。"_qs));
    }

    void apply_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString words = SettingsStore::defaultText(Setting::SLCtext);
        // Uses the default word list, where "sb." is replaced with "somebody". Matching is
        // case-sensitive, so "SB." is left as it is.
        QTest::newRow("abbreviation") << words << u"ask sb. to go"_qs << u"ask somebody to go"_qs;
        QTest::newRow("case-sensitive") << words << u"ask SB. to go"_qs << u"ask SB. to go"_qs;
        QTest::newRow("every occurrence")
            << words << u"sb. gave sth. to sb."_qs << u"somebody gave something to somebody"_qs;
        // Each pair runs once over the whole text: "aba" becomes "aabaa" after a=aa, then "aaccaa"
        // after b=cc. The inserted "aa" is not rescanned.
        QTest::newRow("replace holds its find text, inserted once")
            << u"a=aa;b=cc;"_qs << u"aba"_qs << u"aaccaa"_qs;
        // "x-yy" becomes "yy-yy" after the first pair, then "zz-zz" after the second.
        QTest::newRow("later pairs see earlier results")
            << u"x=yy;yy=zz;"_qs << u"x-yy"_qs << u"zz-zz"_qs;
        // "ab a" becomes "X a" after ab=X, and only the lone "a" is left for a=Y.
        QTest::newRow("earlier pairs win overlaps") << u"ab=X;a=Y;"_qs << u"ab a"_qs << u"X Y"_qs;
    }
    void apply()
    {
        QFETCH(QString, list);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const ReplacementTable table
            = ReplacementTable::parse(list, ReplacementKind::Word, ParseMoment::StartUp);
        QCOMPARE(table.apply(text), expected);
    }
};

QTEST_GUILESS_MAIN(ReplacementTableTest)
#include "test_replacement_table.moc"
