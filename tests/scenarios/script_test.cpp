// Script parsing: the commands of the automation contract with their
// arguments, and the line and reason of the first bad line.

#include "app/script.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using Kind = app::Command::Kind;

TEST(Script, ParsesEveryCommandAndSkipsCommentsAndBlankLines) {
    const auto parsed = app::parseScript(
        "# a comment\n"
        "\n"
        "frames 3\n"
        "  wait 0.25  \n"
        "tap Scroll View/Viewport/Content/renwu\n"
        "press Canvas/start\n"
        "release\n"
        "drag 1 2 3.5 4 0.5\n"
        "tapat 10 20\n"
        "key home\n"
        "pause\n"
        "resume\n"
        "resize 800 600\n"
        "screenshot out/shot 1.png\n"
        "dump state.json\n"
        "pinch 640 360 100 300 1\n",
        "s.txt");
    // Stops here when parsing failed, since the checks below index into the commands.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto& c = parsed.script.commands;
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0].kind, Kind::Frames);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].numbers, std::vector<double>{3});
    EXPECT_EQ(c[1].kind, Kind::Wait);
    // The spaces around "wait 0.25" are dropped.
    EXPECT_EQ(c[1].numbers, std::vector<double>{0.25});
    EXPECT_EQ(c[2].kind, Kind::Tap);
    // A path runs to the end of its line, so the space in "Scroll View" doesn't split it into two
    // arguments; the screenshot name below relies on the same rule.
    EXPECT_EQ(c[2].path, "Scroll View/Viewport/Content/renwu");
    EXPECT_EQ(c[3].path, "Canvas/start");
    EXPECT_EQ(c[4].kind, Kind::Release);
    EXPECT_EQ(c[5].numbers, (std::vector<double>{1, 2, 3.5, 4, 0.5}));
    EXPECT_EQ(c[6].kind, Kind::TapAt);
    EXPECT_EQ(c[7].key, Key::Home);
    EXPECT_EQ(c[8].kind, Kind::Pause);
    EXPECT_EQ(c[9].kind, Kind::Resume);
    EXPECT_EQ(c[10].numbers, (std::vector<double>{800, 600}));
    EXPECT_EQ(c[11].path, "out/shot 1.png");
    EXPECT_EQ(c[12].kind, Kind::Dump);
    EXPECT_EQ(c[13].kind, Kind::Pinch);
    EXPECT_EQ(c[13].line, 16);
}

TEST(Script, FirstBadLineIsNamedWithItsReason) {
    // Each expected error reads file, line, the text of that line, then the reason. In the first
    // pair the good "frames 1" moves the bad line to 2. The frame limit, 9007199254740992, is 2 to
    // the 53rd, up to which a double holds every whole number exactly. Control bytes and bytes
    // that are not valid UTF-8 come back as \x escapes, while a valid character such as 摇 stays as
    // written.
    const std::pair<const char*, const char*> cases[] = {
        {"frames 1\nwiat 2", "s.txt:2: wiat 2: unknown command \"wiat\""},
        {"frames", "s.txt:1: frames: too few arguments (usage: frames N)"},
        {"frames 1 2", "s.txt:1: frames 1 2: too many arguments (usage: frames N)"},
        {"frames 1.5", "s.txt:1: frames 1.5: frames wants a whole number of frames, 0 or more"},
        {"wait soon", "s.txt:1: wait soon: \"soon\" is not a number (usage: wait SECONDS)"},
        {"wait -1", "s.txt:1: wait -1: wait wants seconds, 0 or more"},
        {"tap", "s.txt:1: tap: tap wants an argument (usage: tap PATH)"},
        {"release now", "s.txt:1: release now: release takes no arguments (usage: release)"},
        {"key Esc", "s.txt:1: key Esc: unknown key \"Esc\" (usage: key NAME)"},
        {"drag 1 2 3 4",
         "s.txt:1: drag 1 2 3 4: too few arguments (usage: drag X1 Y1 X2 Y2 SECONDS)"},
        {"resize 0 600",
         "s.txt:1: resize 0 600: resize wants a width and a height of 1 to 16384 pixels"},
        {"tapat nan 3", "s.txt:1: tapat nan 3: \"nan\" is not a number (usage: tapat X Y)"},
        {"frames 1e300", "s.txt:1: frames 1e300: frames wants at most 9007199254740992 frames"},
        {"frames 9223372036854775807",
         "s.txt:1: frames 9223372036854775807: frames wants at most 9007199254740992 frames"},
        {"wiat\x1b[2J\xff\xfe 1", "s.txt:1: wiat\\x1B[2J\\xFF\\xFE 1: unknown command "
                                  "\"wiat\\x1B[2J\\xFF\\xFE\""},
        {"摇 1", "s.txt:1: 摇 1: unknown command \"摇\""},
    };
    for (const auto& [text, error] : cases) {
        const auto parsed = app::parseScript(text, "s.txt");
        // The whole message is compared, so a change of wording in the parser has to be made here
        // too; the script text is printed to show which pair failed.
        EXPECT_EQ(parsed.error, error) << text;
    }
}

// In a chord the last name becomes key and the ones before it go into held, in the order typed:
// "ctrl+shift+z" gives Z with Ctrl and Shift held. Names match in either case, as "ctrl" and
// "Ctrl" both show.
TEST(Script, AKeyChordHoldsItsFirstKeysWhileTheLastIsPressed) {
    const auto parsed = app::parseScript("key ctrl+shift+z\nkey Ctrl+Y\nkey Z", "s.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto& c = parsed.script.commands;
    EXPECT_EQ(c[0].key, Key::Z);
    EXPECT_EQ(c[0].held, (std::vector<Key>{Key::Ctrl, Key::Shift}));
    EXPECT_EQ(c[1].key, Key::Y);
    EXPECT_EQ(c[1].held, std::vector<Key>{Key::Ctrl});
    // A key without a plus sign holds nothing.
    EXPECT_EQ(c[2].held, std::vector<Key>{});
    // "Ctrl+Q" blames only "Q", because the part before it was understood. With nothing on one
    // side of the plus, as in "Ctrl+" or "+Z", the whole word is reported as the unknown key.
    const std::pair<const char*, const char*> bad[] = {
        {"key Ctrl+Q", "s.txt:1: key Ctrl+Q: unknown key \"Q\" (usage: key NAME)"},
        {"key Ctrl+", "s.txt:1: key Ctrl+: unknown key \"Ctrl+\" (usage: key NAME)"},
        {"key +Z", "s.txt:1: key +Z: unknown key \"+Z\" (usage: key NAME)"},
    };
    for (const auto& [text, error] : bad) EXPECT_EQ(app::parseScript(text, "s.txt").error, error);
}

TEST(Script, APathWithANulByteIsRefused) {
    // The NUL is appended as a single char, because a plain C string would end at it and the
    // parser would see only "dump out.json". File calls that take C strings would cut the name at
    // the same place.
    const std::string text = std::string("dump out.json") + '\0' + ".png";
    EXPECT_EQ(app::parseScript(text, "s.txt").error,
              "s.txt:1: dump out.json\\x00.png: dump argument holds a NUL byte");
}

TEST(Script, AFolderIsNoScript) {
    // The root folder exists on any POSIX system, so the test needs no set-up; a folder gets its
    // own reason, apart from the one for a file that can't be read.
    const auto parsed = app::loadScript("/");
    EXPECT_EQ(parsed.error, "/: a folder, not a script");
}

TEST(Script, MissingFileIsAnError) {
    const auto parsed = app::loadScript("/nonexistent/script.txt");
    // Errors from loading name the path alone, with no line number, since no line has been parsed
    // yet.
    EXPECT_EQ(parsed.error, "/nonexistent/script.txt: the script cannot be read");
}

}  // namespace
}  // namespace engine::testing
