/*
 * Checks how CQuorvelConf::ParseConfigurationFile fills a record from configuration text. Each
 * ParseCase brings a document, the expected return value, a hook that plants earlier values in a
 * fresh record before the parse, and a check that runs after it. The cases pin down defaults,
 * which fields an absent element resets or keeps, case-sensitive names and tokens, entity
 * decoding, length limits and how dataFolder is derived. Two log tests read the records the parse
 * writes through LogCapture, and a last test parses twice into one record.
 */
#include "qvedge/config/QuorvelConf.h"

#include "tests/qvedge/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Wraps body in the XML declaration and the qvconfig root, so every element in body is a direct
// child of the root; ModeNestedDeeperIsIgnored depends on that to push mode one level down.
std::string document(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvconfig>\n" + body + "</qvconfig>\n";
}

// Added to most documents so the list is not empty and the parse returns 0 rather than 3.
const std::string oneAddress = "<urlList><url adr=\"https://a.example/\"/></urlList>";

// The name becomes the test's name through the generator at the instantiation, so each name must
// be unique and made only of letters, digits and underscores.
struct ParseCase {
    const char* name;
    std::string text;
    int result;
    // before runs on a default-constructed record ahead of the parse, check runs after it; cases
    // with nothing to plant pass nothing.
    std::function<void(CQuorvelConf&)> before;
    std::function<void(const CQuorvelConf&)> check;
};

void nothing(CQuorvelConf&) {}

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, FillsTheRecord)
{
    CQuorvelConf config;
    GetParam().before(config);
    // The text is owned by the parameter, which outlives the call, so the C string stays valid
    // throughout the parse.
    EXPECT_EQ(config.ParseConfigurationFile(GetParam().text.c_str()), GetParam().result);
    GetParam().check(config);
}

// Cases run from defaults and the empty list through mode, exit conditions, monitor mode, random,
// time-out, footer, layout, author, addresses, folders, limits and rotation state. mode keeps 1 to
// 4; 5, -1, a word, a missing value, a capitalised Mode and a nested mode all give 0, and a blank
// before 3 still reads as 3. Exit tokens are ORed: keyboard_button and two touch give 17, while
// ESC_KEY in capitals adds nothing; all five give 31, and empty values reset the field to 0.
const ParseCase parseCases[] = {
    {"MinimalDocumentTakesTheDefaults", document(oneAddress), 0, nothing,
     [](const CQuorvelConf& c) {
         EXPECT_EQ(c.mode, 0);
         EXPECT_EQ(c.multiMonitorMode, MONITOR_SAME_ON_EVERY);
         EXPECT_EQ(c.exitConditions, 0);
         EXPECT_FALSE(c.random);
         // A document without timeOut gets 15000.
         EXPECT_EQ(c.timeOut, 15000);
         EXPECT_EQ(c.showFooter, 0);
         EXPECT_EQ(c.author, "");
         // With no package path set, the data folder is just the \\data suffix.
         EXPECT_EQ(c.dataFolder, "\\data");
         ASSERT_EQ(c.urlList.size(), 1u);
         EXPECT_EQ(c.urlList[0], "https://a.example/");
         // currentUrl and firstPass are the record's starting values, which the parse leaves as
         // they are (see the last case).
         EXPECT_EQ(c.currentUrl, -1);
         EXPECT_EQ(c.firstPass, 1);
     }},
    {"EmptyAddressListSkipsTheLaterSteps",
     document("<urlList></urlList><random value=\"1\"/><timeOut value=\"99\"/>"
              "<footer href=\"h\" title=\"t\"/><author value=\"new\"/>"),
     3,
     [](CQuorvelConf& c) {
         // Old values planted so the check can tell that the parse stopped before writing author
         // and footer.
         c.author = "old";
         c.footerTitle = "old title";
     },
     [](const CQuorvelConf& c) {
         EXPECT_TRUE(c.urlList.empty());
         // 0, neither the 99 in the document nor the 15000 a full parse gives, so the time-out is
         // read only after the list check passes.
         EXPECT_EQ(c.timeOut, 0);
         EXPECT_FALSE(c.random);
         EXPECT_EQ(c.showFooter, 0);
         EXPECT_EQ(c.footerTitle, "old title");
         EXPECT_EQ(c.author, "old");
         // The steps before the list did run.
         EXPECT_EQ(c.multiMonitorMode, MONITOR_SAME_ON_EVERY);
         EXPECT_EQ(c.dataFolder, "\\data");
     }},
    {"MissingAddressListIsEmpty", document("<timeOut value=\"5\"/>"), 3, nothing,
     [](const CQuorvelConf& c) { EXPECT_EQ(c.timeOut, 0); }},
    {"IllFormedTextIsAnEmptyList", "not a document <<<", 3, nothing,
     [](const CQuorvelConf& c) {
         // Text that is not XML returns 3 like an empty list, yet the monitor-mode step still ran
         // first.
         EXPECT_TRUE(c.urlList.empty());
         EXPECT_EQ(c.multiMonitorMode, MONITOR_SAME_ON_EVERY);
     }},
    {"EmptyTextIsAnEmptyList", "", 3, nothing, [](const CQuorvelConf& c) { EXPECT_EQ(c.mode, 0); }},
    {"ModeWithCapitalIsAnotherElement", document("<Mode value=\"3\"/>" + oneAddress), 0,
     [](CQuorvelConf& c) { c.mode = 4; }, [](const CQuorvelConf& c) { EXPECT_EQ(c.mode, 0); }},
    {"ModeFive", document("<mode value=\"5\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_EQ(c.mode, 0); }},
    {"ModeMinusOne", document("<mode value=\"-1\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_EQ(c.mode, 0); }},
    {"ModeWithoutDigits", document("<mode value=\"three\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_EQ(c.mode, 0); }},
    {"ModeThreeWithLeadingBlank", document("<mode value=\" 3\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_EQ(c.mode, presentation_mode); }},
    {"ModeOneIsKept", document("<mode value=\"1\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_EQ(c.mode, 1); }},
    {"ModeTwoIsKept", document("<mode value=\"2\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_EQ(c.mode, 2); }},
    {"ModeFourIsKept", document("<mode value=\"4\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_EQ(c.mode, media_files_mode); }},
    {"ModeWithoutValueIsZero", document("<mode/>" + oneAddress), 0, [](CQuorvelConf& c) { c.mode = 3; },
     [](const CQuorvelConf& c) { EXPECT_EQ(c.mode, 0); }},
    {"ModeNestedDeeperIsIgnored", document("<x><mode value=\"3\"/></x>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_EQ(c.mode, 0); }},
    {"ExitTokensAreCaseSensitiveAndRepeatable",
     document("<exitCondition><a value=\"keyboard_button\"/><b value=\"touch\"/><c value=\"touch\"/>"
              "<d value=\"ESC_KEY\"/></exitCondition>" + oneAddress),
     0, nothing, [](const CQuorvelConf& c) { EXPECT_EQ(c.exitConditions, 17); }},
    {"AllExitTokens",
     document("<exitCondition><e value=\"touch\"/><e value=\"esc_key\"/><e value=\"mouse_button\"/>"
              "<e value=\"mouse_move\"/><e value=\"keyboard_button\"/></exitCondition>" + oneAddress),
     0, nothing, [](const CQuorvelConf& c) { EXPECT_EQ(c.exitConditions, 31); }},
    {"ExitConditionsAreResetByEveryParse",
     document("<exitCondition><e/><e value=\"\"/></exitCondition>" + oneAddress), 0,
     [](CQuorvelConf& c) { c.exitConditions = 15; },
     [](const CQuorvelConf& c) { EXPECT_EQ(c.exitConditions, 0); }},
    {"MultiMonitorMainOnly", document("<MultiMonitorMode value=\"main_only\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_EQ(c.multiMonitorMode, MONITOR_MAIN_ONLY); }},
    {"MultiMonitorAcrossAll", document("<MultiMonitorMode value=\"multi_monitor_screen\"/>" + oneAddress), 0,
     nothing, [](const CQuorvelConf& c) { EXPECT_EQ(c.multiMonitorMode, MONITOR_MULTI_SCREEN); }},
    {"MultiMonitorInCapitalsLeavesFreshZero", document("<MultiMonitorMode value=\"MAIN_ONLY\"/>" + oneAddress),
     0, nothing, [](const CQuorvelConf& c) { EXPECT_EQ(c.multiMonitorMode, 0); }},
    {"MultiMonitorUnknownKeepsEarlierValue", document("<MultiMonitorMode value=\"both\"/>" + oneAddress), 0,
     [](CQuorvelConf& c) { c.multiMonitorMode = 4; },
     [](const CQuorvelConf& c) { EXPECT_EQ(c.multiMonitorMode, 4); }},
    {"MultiMonitorAbsentIsEveryMonitor", document(oneAddress), 0, [](CQuorvelConf& c) { c.multiMonitorMode = 1; },
     [](const CQuorvelConf& c) { EXPECT_EQ(c.multiMonitorMode, MONITOR_SAME_ON_EVERY); }},
    {"RandomZero", document("<random value=\"0\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_FALSE(c.random); }},
    {"RandomTwo", document("<random value=\"2\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_TRUE(c.random); }},
    {"RandomMinusOne", document("<random value=\"-1\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_TRUE(c.random); }},
    {"RandomWord", document("<random value=\"yes\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_FALSE(c.random); }},
    {"RandomAbsentClearsIt", document(oneAddress), 0, [](CQuorvelConf& c) { c.random = true; },
     [](const CQuorvelConf& c) { EXPECT_FALSE(c.random); }},
    {"TimeOutRead", document("<timeOut value=\"20000\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_EQ(c.timeOut, 20000); }},
    {"TimeOutWithoutDigits", document("<timeOut value=\"soon\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_EQ(c.timeOut, 0); }},
    {"FooterPresent", document("<footer href=\"https://f.example/?a=1&amp;b=2\" title=\"Caf&#233;\"/>" + oneAddress),
     0, nothing,
     [](const CQuorvelConf& c) {
         // &amp; decodes to one ampersand and the numeric reference &#233; to its two UTF-8 bytes
         // C3 A9.
         EXPECT_EQ(c.showFooter, 1);
         EXPECT_EQ(c.footerHref, "https://f.example/?a=1&b=2");
         EXPECT_EQ(c.footerTitle, "Caf\xC3\xA9");
     }},
    {"FooterWithoutAttributesIsShownEmpty", document("<footer/>" + oneAddress), 0,
     [](CQuorvelConf& c) { c.footerHref = "old"; },
     [](const CQuorvelConf& c) {
         // A bare footer element turns the footer on and overwrites the planted href with an empty
         // text.
         EXPECT_EQ(c.showFooter, 1);
         EXPECT_EQ(c.footerHref, "");
         EXPECT_EQ(c.footerTitle, "");
     }},
    {"FooterAbsentKeepsTheTexts", document(oneAddress), 0,
     [](CQuorvelConf& c) {
         c.showFooter = 1;
         c.footerTitle = "kept";
     },
     [](const CQuorvelConf& c) {
         // Without a footer element showFooter drops to 0, while the texts planted earlier stay.
         EXPECT_EQ(c.showFooter, 0);
         EXPECT_EQ(c.footerTitle, "kept");
     }},
    // As another tool writes it: line ends CR LF (a lone CR too), tabs after element names,
    // attributes on lines of their own (a line break right after a name would be part of it).
    {"PrettyPrintedDocument",
     "<?xml version=\"1.0\"?>\r\n<qvconfig>\r\n\t<mode\tvalue=\"3\"/>\r\n\t<timeOut\tvalue=\"20000\" />\r\n"
     "\t<MultiMonitorMode\tvalue=\"main_only\"/>\r\n"
     "\t<footer title=\"Footer\"\r\n\t\thref=\"https://f.example/\"/>\r\n"
     "\t<author id=\"1\"\rvalue=\"Ann\"/>\r\n"
     "\t<exitCondition>\r\n\t\t<e\tvalue=\"esc_key\"/>\r\n\t</exitCondition>\r\n"
     "\t<urlList>\r\n\t\t<u id=\"1\"\tadr=\"https://a.example/\"/>\r\n\t</urlList>\r\n</qvconfig>\r\n",
     0, nothing,
     [](const CQuorvelConf& c) {
         // Tabs after names, CR LF line ends, a lone CR between the author's attributes and
         // attributes on their own lines all read the same as single spaces.
         EXPECT_EQ(c.mode, presentation_mode);
         EXPECT_EQ(c.timeOut, 20000);
         EXPECT_EQ(c.multiMonitorMode, MONITOR_MAIN_ONLY);
         EXPECT_EQ(c.showFooter, 1);
         EXPECT_EQ(c.footerTitle, "Footer");
         EXPECT_EQ(c.footerHref, "https://f.example/");
         EXPECT_EQ(c.author, "Ann");
         // Only esc_key is listed, so no other exit bit is set.
         EXPECT_EQ(c.exitConditions, EXIT_ESC_KEY);
         ASSERT_EQ(c.urlList.size(), 1u);
         EXPECT_EQ(c.urlList[0], "https://a.example/");
     }},
    {"AuthorDecoded", document("<author value=\"&lt;Ann &amp; Bo&gt; &#x41;&quot;&apos;\"/>" + oneAddress), 0,
     nothing, [](const CQuorvelConf& c) { EXPECT_EQ(c.author, "<Ann & Bo> A\"'"); }},
    {"AuthorAbsentEmptiesAnEarlierOne", document(oneAddress), 0, [](CQuorvelConf& c) { c.author = "earlier"; },
     [](const CQuorvelConf& c) { EXPECT_EQ(c.author, ""); }},
    {"AddressesInOrderWhateverTheirElementNames",
     document("<urlList><a adr=\"one?x=1&amp;y=2\"/><b adr=\"\"/><c/><d adr=\"three\"/></urlList>"), 0, nothing,
     [](const CQuorvelConf& c) {
         // Every child of urlList adds one entry in document order whatever its name; an empty or
         // missing adr gives an empty string, so 4 entries, not 2.
         ASSERT_EQ(c.urlList.size(), 4u);
         EXPECT_EQ(c.urlList[0], "one?x=1&y=2");
         EXPECT_EQ(c.urlList[1], "");
         EXPECT_EQ(c.urlList[2], "");
         EXPECT_EQ(c.urlList[3], "three");
     }},
    {"AddressesAreAppendedToAnEarlierList", document("<urlList><u adr=\"b\"/><u adr=\"c\"/></urlList>"), 0,
     [](CQuorvelConf& c) { c.urlList.push_back("a"); },
     [](const CQuorvelConf& c) {
         // Parsed addresses go after the planted "a"; the list is not cleared first.
         ASSERT_EQ(c.urlList.size(), 3u);
         EXPECT_EQ(c.urlList[0], "a");
         EXPECT_EQ(c.urlList[2], "c");
     }},
    {"SelectedFolderRead", document("<SelectedFolder path=\"D:\\shows\\one\"/>" + oneAddress), 0, nothing,
     [](const CQuorvelConf& c) { EXPECT_EQ(c.selectedFolder, "D:\\shows\\one"); }},
    {"SelectedFolderAbsentKeepsItsValue", document(oneAddress), 0, [](CQuorvelConf& c) { c.selectedFolder = "E:\\x"; },
     [](const CQuorvelConf& c) { EXPECT_EQ(c.selectedFolder, "E:\\x"); }},
    {"DataFolderBesideThePackage", document(oneAddress), 0, [](CQuorvelConf& c) { c.packagePath = "C:\\p\\a.qvx"; },
     [](const CQuorvelConf& c) { EXPECT_EQ(c.dataFolder, "C:\\p\\data"); }},
    {"DataFolderInTestMode", document("<mode value=\"3\"/>" + oneAddress), 0,
     [](CQuorvelConf& c) {
         // With package path C:\\p\\a.qvx and test mode in mode 3, the data folder is
         // C:\\p\\qvx\\data rather than C:\\p\\data.
         c.packagePath = "C:\\p\\a.qvx";
         c.testMode = true;
     },
     [](const CQuorvelConf& c) { EXPECT_EQ(c.dataFolder, "C:\\p\\qvx\\data"); }},
    {"DataFolderOfMediaFilesInTestModeIsTheSelectedFolder",
     document("<mode value=\"4\"/><SelectedFolder path=\"D:\\media\"/>" + oneAddress), 0,
     [](CQuorvelConf& c) {
         // In mode 4 under test mode the folder is the SelectedFolder path plus \\data: D:\\media
         // gives D:\\media\\data.
         c.packagePath = "C:\\p\\a.qvx";
         c.testMode = true;
     },
     [](const CQuorvelConf& c) { EXPECT_EQ(c.dataFolder, "D:\\media\\data"); }},
    {"DataFolderOfMediaFilesOutsideTestMode", document("<mode value=\"4\"/><SelectedFolder path=\"D:\\m\"/>" + oneAddress),
     0, [](CQuorvelConf& c) { c.packagePath = "C:\\p\\a.qvx"; },
     [](const CQuorvelConf& c) { EXPECT_EQ(c.dataFolder, "C:\\p\\data"); }},
    {"DataFolderOfAPathWithoutBackslash", document(oneAddress), 0, [](CQuorvelConf& c) { c.packagePath = "a.dat"; },
     [](const CQuorvelConf& c) { EXPECT_EQ(c.dataFolder, "a.dat\\data"); }},
    {"OverLongValuesAreCutToTheirLimits",
     document("<SelectedFolder path=\"" + std::string(300, 'f') + "\"/><author value=\"" + std::string(250, 'a') +
              "\"/><footer href=\"" + std::string(6000, 'h') + "\" title=\"" + std::string(5001, 't') +
              "\"/><urlList><u adr=\"" + std::string(6000, 'u') + "\"/></urlList>"),
     0, nothing,
     [](const CQuorvelConf& c) {
         // Limits by field: selected folder 260, author 200, footer href and title 5000 each,
         // address 4999; longer values are cut to those lengths.
         EXPECT_EQ(c.selectedFolder, std::string(260, 'f').c_str());
         EXPECT_EQ(c.author, std::string(200, 'a').c_str());
         EXPECT_EQ(c.footerHref, std::string(5000, 'h').c_str());
         EXPECT_EQ(c.footerTitle, std::string(5000, 't').c_str());
         ASSERT_EQ(c.urlList.size(), 1u);
         EXPECT_EQ(c.urlList[0], std::string(4999, 'u').c_str());
     }},
    {"ValuesAtTheirLimitsStayWhole",
     document("<author value=\"" + std::string(199, 'a') + "&amp;\"/><urlList><u adr=\"" + std::string(4999, 'u') +
              "\"/></urlList>"),
     0, nothing,
     [](const CQuorvelConf& c) {
         // The limit counts decoded characters: 199 letters plus &amp; make exactly 200, so
         // nothing is cut.
         EXPECT_EQ(c.author, (std::string(199, 'a') + "&").c_str());
         EXPECT_EQ(c.urlList[0].GetLength(), 4999);
     }},
    {"OverLongTokenMatchesNothing",
     document("<exitCondition><e value=\"touch" + std::string(200, ' ') + "\"/></exitCondition>" + oneAddress), 0,
     nothing, [](const CQuorvelConf& c) { EXPECT_EQ(c.exitConditions, 0); }},
    {"ParseLeavesTheRotationAndTestFlagAlone", document(oneAddress), 0,
     [](CQuorvelConf& c) {
         // Rotation state and test flag planted with non-default values so the check can show the
         // parse does not reset them.
         c.urlList.push_back("x");
         c.currentUrl = 0;
         c.firstPass = 0;
         c.testMode = true;
     },
     [](const CQuorvelConf& c) {
         EXPECT_EQ(c.currentUrl, 0);
         EXPECT_EQ(c.firstPass, 0);
         EXPECT_TRUE(c.testMode);
     }},
};

// Names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(Documents, ParseTest, ::testing::ValuesIn(parseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Tokens listed as touch, keyboard_button, mouse_move are logged as keyboard;mouse move;touch;, so
// the log order does not follow the document.
TEST(ParseLogTest, ExitConditionsAndTimeOutAreLogged)
{
    LogCapture log;
    CQuorvelConf config;
    config.ParseConfigurationFile(
        document("<exitCondition><e value=\"touch\"/><e value=\"keyboard_button\"/><e value=\"mouse_move\"/>"
                 "</exitCondition><timeOut value=\"-1\"/>" + oneAddress)
            .c_str());
    EXPECT_TRUE(log.has("QuorvelConf.cpp\tParseConfigurationFile\tExit conditions: keyboard;mouse move;touch;"));
    // The time-out is logged unsigned.
    EXPECT_TRUE(log.has("QuorvelConf.cpp\tParseConfigurationFile\tTimeout is 4294967295"));
}

// With an empty list only the exit-conditions line is logged, its token list empty, and no
// time-out line follows.
TEST(ParseLogTest, NoExitConditionsAndNoTimeOutLogOnAnEmptyList)
{
    LogCapture log;
    CQuorvelConf config;
    config.ParseConfigurationFile(document("<exitCondition/><urlList/>").c_str());
    const auto records = log.records();
    // Exactly one record: any extra line, the time-out among them, would fail here.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], "QuorvelConf.cpp\tParseConfigurationFile\tExit conditions: ");
}

// An earlier parse that returned 3 leaves nothing in the list, so the second parse ends with
// exactly its one address.
TEST(ParseTest, SecondParseAfterAnEmptyListStartsFromAnEmptyList)
{
    CQuorvelConf config;
    EXPECT_EQ(config.ParseConfigurationFile(document("<urlList/>").c_str()), 3);
    EXPECT_EQ(config.ParseConfigurationFile(document(oneAddress).c_str()), 0);
    EXPECT_EQ(config.urlList.size(), 1u);
}

}  // namespace
