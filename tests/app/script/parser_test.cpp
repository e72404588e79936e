/*
 * Holds the scenario script parser to its grammar, from source text to either a list of commands
 * or a single error. One table gives a line for many command forms and the slots each must fill;
 * another gives bad sources with the line number and message expected. A test between them covers
 * line counting, stored source text and the mark left by quotes.
 */
#include <gtest/gtest.h>

#include "app/script/script_parser.h"

using namespace app::script;

namespace {

// Parses a line that must give exactly one command. The checks here are EXPECT because ASSERT
// cannot be used in a function that returns a value; after a failure an empty Command comes back,
// so the caller never indexes an empty list.
Command One(const std::string& line) {
  ParsedScript p = ParseScript(line);
  EXPECT_FALSE(p.error) << line << ": " << (p.error ? p.error->message : "");
  EXPECT_EQ(p.commands.size(), 1u) << line;
  return p.commands.empty() ? Command{} : p.commands[0];
}

}  // namespace

// Each row is compared in every slot, including those it leaves out, so a parser that fills a slot
// the form does not use fails too.
TEST(ScriptParser, ReadsEachFormIntoItsSlots) {
  struct Case {
    // Rows are filled by position, so a late slot needs the earlier ones written out: "wait 0.5"
    // passes five empty strings and false to reach number. Slots left off keep the defaults here.
    const char* line;
    Op op;
    std::string path = {}, component = {}, name = {}, text = {}, value = {};
    bool flag = false;
    double number = 0;
    int64_t count = 0;
    bool hasCount = false;
  };
  // Some rows differ in one detail on purpose. "prefs set Coins -5" fills both value and count,
  // while "static expect" leaves its 3 as text only. "expect ad HideBanner 0" has hasCount true,
  // which tells a demanded zero from no count given. The seed 4294967295 needs the 64-bit count. A
  // # inside quotes is text, outside it starts a comment.
  const Case cases[] = {
      {"seed 4294967295", Op::Seed, "", "", "", "", "", false, 0, 4294967295LL, true},
      {"offline", Op::Offline},
      {"prefs set Coins -5", Op::PrefsSet, "", "", "Coins", "", "-5", false, 0, -5, true},
      {"prefs absent levelAt", Op::PrefsAbsent, "", "", "levelAt"},
      {"load \"Loading Screen\"", Op::Load, "", "", "Loading Screen"},
      {"load 4", Op::Load, "", "", "4"},
      {"frames 3", Op::Frames, "", "", "", "", "", false, 0, 3, true},
      {"wait 0.5", Op::Wait, "", "", "", "", "", false, 0.5},
      {"click Canvas/PausePanel/Resume", Op::Click, "Canvas/PausePanel/Resume"},
      {"key escape up", Op::Key, "", "", "escape", "", "", false},
      {"key escape down", Op::Key, "", "", "escape", "", "", true},
      {"call * play SkipLevel", Op::Call, "*", "play", "SkipLevel"},
      {"call Game Probe SetLabel \"two words\"", Op::Call, "Game", "Probe", "SetLabel", "", "two words"},
      {"expect active 321/3 true", Op::ExpectActive, "321/3", "", "", "", "", true},
      {"expect text timer \"00:49 # not a comment\"", Op::ExpectText, "timer", "", "", "00:49 # not a comment"},
      {"expect text t \"say \\\"hi\\\" \\\\ bye\"", Op::ExpectText, "t", "", "", "say \"hi\" \\ bye"},
      {"expect timescale 0.01", Op::ExpectTimescale, "", "", "", "", "", false, 0.01},
      {"expect listener volume 1", Op::ExpectListenerVolume, "", "", "", "", "", false, 1},
      {"expect no log \"RESET\"", Op::ExpectNoLog, "", "", "", "RESET"},
      {"expect ad ShowInterstitial", Op::ExpectAd, "", "", "ShowInterstitial"},
      {"expect ad HideBanner 0", Op::ExpectAd, "", "", "HideBanner", "", "", false, 0, 0, true},
      {"expect analytics \"progression:start:GamePlay:Level:4\" 1", Op::ExpectAnalytics, "", "", "",
       "progression:start:GamePlay:Level:4", "", false, 0, 1, true},
      {"set field Game Probe target \"(1, 2, 3)\"", Op::SetField, "Game", "Probe", "target", "", "(1, 2, 3)"},
      {"static expect GameManager.currentLevel 3", Op::StaticExpect, "", "", "GameManager.currentLevel", "", "3"},
      {"game set currentLevel 2  # trailing comment", Op::GameSet, "", "", "currentLevel", "", "2"},
      {"app resume", Op::AppResume},
      {"expect vibrations 0", Op::ExpectVibrations, "", "", "", "", "", false, 0, 0, true},
      {"expect opened \"market://details?id=x\"", Op::ExpectOpened, "", "", "", "market://details?id=x"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    Command c = One(k.line);
    EXPECT_EQ(c.op, k.op);
    EXPECT_EQ(c.path, k.path);
    EXPECT_EQ(c.component, k.component);
    EXPECT_EQ(c.name, k.name);
    EXPECT_EQ(c.text, k.text);
    EXPECT_EQ(c.value.text, k.value);
    EXPECT_EQ(c.flag, k.flag);
    EXPECT_DOUBLE_EQ(c.number, k.number);
    EXPECT_EQ(c.count, k.count);
    EXPECT_EQ(c.hasCount, k.hasCount);
  }
}

TEST(ScriptParser, KeepsLineNumbersAndSourceAcrossCommentsBlankLinesAndCrLf) {
  ParsedScript p = ParseScript("# a scenario\r\n\r\nload Menu\r\n   # indented comment\nexpect scene Menu # why\r\n");
  ASSERT_FALSE(p.error);
  ASSERT_EQ(p.commands.size(), 2u);
  EXPECT_EQ(p.commands[0].line, 3);
  EXPECT_EQ(p.commands[1].line, 5);
  EXPECT_EQ(p.commands[1].source, "expect scene Menu");
  EXPECT_TRUE(p.commands[1].isExpectation());
  EXPECT_FALSE(p.commands[0].isExpectation());
  // A quoted value stays marked, so "call" can pass "3" as text and 3 as a number.
  EXPECT_TRUE(One("call a B C \"3\"").value.quoted);
  EXPECT_FALSE(One("call a B C 3").value.quoted);
}

// The error is all or nothing: even when the lines before the bad one are valid, no command is
// handed out, so a script cannot run halfway.
TEST(ScriptParser, ABadLineGivesItsNumberAndWhatIsWrongAndNothingElse) {
  struct Case {
    const char* source;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"load Menu\nexpect active Play maybe\n", 2, "'maybe' is not true or false"},
      {"frames 0", 1, "frames takes 1"},
      {"frames ten", 1, "'ten' is not a whole number"},
      {"wait -1", 1, "more than 0"},
      {"wait 1e9", 1, "at most"},
      {"wait nan", 1, "not a number"},
      {"expect timescale 0x10", 1, "not a number"},
      {"seed 4294967296", 1, "a seed is 0 to 4294967295"},
      {"prefs set Coins 1.5", 1, "not a whole number"},
      {"prefs set Coins 99999999999", 1, "does not fit"},
      {"expect ad ShowInterstitial -1", 1, "a count of 0"},
      {"dump\n\nexpect text timer \"unclosed", 3, "not closed"},
      {"expect text timer abc\"def\"", 1, "a quote inside a word"},
      {"expect text timer \"a\"b", 1, "followed by a space"},
      {"click", 1, "too few words; the form is: click PATH"},
      {"click a b", 1, "too many words"},
      {"jump Play", 1, "unknown command 'jump'"},
      {"expect colour Play red", 1, "expect takes: expect active PATH true|false"},
      {"\"load\" Menu", 1, "unknown command '\"load\"'"},
      {"static set currentLevel 3", 1, "'currentLevel' is not CLASS.FIELD"},
      {"key escape pressed", 1, "'pressed' is not down or up"},
      {"expect log \"\"", 1, "empty log text"},
      {"load Menu\nframes 1\x01", 2, "control character"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.source);
    ParsedScript p = ParseScript(k.source);
    // Must be an ASSERT, since the next lines dereference the error; a failure here ends the test
    // and skips the remaining rows.
    ASSERT_TRUE(p.error);
    EXPECT_EQ(p.error->line, k.line);
    EXPECT_NE(p.error->message.find(k.says), std::string::npos) << p.error->message;
    EXPECT_TRUE(p.commands.empty());
  }
}
