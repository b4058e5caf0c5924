// Lines of a script written while it runs: whole lines however the writes
// are cut, the last line without its newline, a line too long to hold, and
// a wait that gives up when asked.

#include "app/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

class LineReaderTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(pipe(ends_), 0); }
    void TearDown() override {
        for (int& end : ends_)
            if (end >= 0) close(end);
    }
    void write(const std::string& text) {
        ASSERT_EQ(::write(ends_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void closeWriter() {
        close(ends_[1]);
        ends_[1] = -1;
    }
    int reader() const { return ends_[0]; }

  private:
    int ends_[2] = {-1, -1};
};

TEST_F(LineReaderTest, WholeLinesHoweverTheWritesAreCut) {
    write("fra");
    write("mes 1\n\ntap Canvas/st");
    write("art\r\ndump d.json");
    closeWriter();
    app::LineReader lines(reader());
    std::vector<std::string> got;
    std::string line;
    while (lines.next(line, {}) == app::LineReader::Status::Line) got.push_back(line);
    const std::vector<std::string> want = {"frames 1", "", "tap Canvas/start\r", "dump d.json"};
    EXPECT_EQ(got, want) << "the last line counts without its newline; the parser trims the \\r";
    EXPECT_EQ(lines.next(line, {}), app::LineReader::Status::End) << "and the end stays the end";
}

TEST_F(LineReaderTest, ALineTooLongToHoldIsRefused) {
    const std::string chunk(64 * 1024, 'x');
    app::LineReader lines(reader());
    std::string line;
    // Written from here as the reader takes it: the pipe holds less than a line.
    std::size_t written = 0;
    app::LineReader::Status status = app::LineReader::Status::Line;
    while (written <= app::LineReader::kLongestLine + chunk.size()) {
        write(chunk);
        written += chunk.size();
        status = lines.next(line, [] { return true; }, 0);
        if (status != app::LineReader::Status::Stopped) break;
    }
    EXPECT_EQ(status, app::LineReader::Status::TooLong);
}

TEST_F(LineReaderTest, AWaitGivesUpWhenAsked) {
    app::LineReader lines(reader());
    std::string line;
    int asked = 0;
    EXPECT_EQ(lines.next(line, [&] { return ++asked == 3; }, 1), app::LineReader::Status::Stopped);
    EXPECT_EQ(asked, 3) << "it asks between waits and keeps waiting while told to";
    write("resume\n");
    EXPECT_EQ(lines.next(line, [] { return false; }, 1), app::LineReader::Status::Line);
    EXPECT_EQ(line, "resume");
}

}  // namespace
}  // namespace engine::testing
