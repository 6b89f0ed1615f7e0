/*
 * Runs ReportWriter through open, writes and close, then reads the file back and compares it byte
 * for byte, line ends included. One writer can be opened again after a close, and each section
 * goes behind what the file holds by then. A recording target takes the file's place where the
 * order of calls and the size of the pieces matter. The last tests hold that an open or a write
 * that fails ends in FatalError, and that a refused WAD keeps its bytes.
 */
#include "platform/report_writer.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/program_run.h"
#include "platform/errors.h"
#include "text/number_text.h"
#include "platform/report_target.h"

namespace {

using namespace std::string_literals;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
using platform::ReportWriter;

TEST(ReportWriter, FieldsAreCutOrFilledToTheirWidth) {
  TempDir folder;
  ReportWriter writer;
  writer.open(folder.file("R.TXT"));
  writer.writeField("EXITS :", 7);
  writer.writeField(text::numberText(1234), 4);
  writer.writeField(text::numberText(7), 4);
  writer.writeField("", 5);
  writer.writeField("MAPINFO lump and more", 13);
  writer.writeText("");
  // The s suffix gives the literal its full length; without it the text would end at the leading
  // NUL. These bytes must reach the file unchanged.
  writer.writeText("\0\xFF\r\x1B"s);
  writer.endLine();
  writer.writeText("x");
  writer.endParagraph();
  const std::string expected = "EXITS : 123 7       MAPINFO lump \0\xFF\r\x1B\r\nx\r\n\r\n"s;
  writer.close();
  EXPECT_EQ(readFile(folder.file("R.TXT")), expected);
}

TEST(ReportWriter, AppendsAfterWhatTheFileHolds) {
  TempDir folder;
  const std::string path = folder.file("REPORT.TXT");
  writeFile(path, "last line without end");
  ReportWriter writer;
  writer.open(path);
  writer.writeText("MORE");
  writer.endLine();
  writer.close();
  // The same writer starts a second section here. Nothing is put between old and new text, so MORE
  // lands right behind the unfinished last line.
  writer.open(path);
  writer.writeText("NEXT");
  writer.endParagraph();
  writer.close();
  EXPECT_EQ(readFile(path), "last line without endMORE\r\nNEXT\r\n\r\n");
}

TEST(ReportWriter, TwoWritersOnOneFileNeverOverwriteEachOther) {
  TempDir folder;
  const std::string path = folder.file("SHARED.TXT");
  ReportWriter first, second;
  first.open(path);
  second.open(path);
  // Both writers opened the file while it was empty. A position remembered from the open would
  // make the second one write over these 15 bytes.
  first.writeText("first section\r\n");
  first.close();
  second.writeText("second section\r\n");
  second.close();
  first.open(path);
  first.writeText("third");
  first.close();
  EXPECT_EQ(readFile(path), "first section\r\nsecond section\r\nthird");
}

TEST(ReportWriter, ALongSectionReachesTheFileWhole) {
  TempDir folder;
  // The text runs through all 256 byte values again and again, so a lost, doubled or translated
  // byte shows up in the comparison.
  std::string text(200000, '\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i % 256);
  ReportWriter writer;
  writer.open(folder.file("BIG.TXT"));
  writer.writeText(text);
  writer.writeField("end", 4);
  writer.close();
  EXPECT_EQ(readFile(folder.file("BIG.TXT")), text + "end ");
}

TEST(ReportWriter, FindsTheFileAsTheUserTypedItOnDos) {
  TempDir folder;
  std::filesystem::create_directory(folder.path() / "Reports");
  writeFile(folder.file("Reports/OLD.TXT"), "old\r\n");
  // A path such as /tmp/x becomes C:\tmp\x, the form a DOS user would type.
  std::string dosFolder = "C:" + folder.path().string();
  std::replace(dosFolder.begin(), dosFolder.end(), '/', '\\');

  ReportWriter writer;
  writer.open(dosFolder + "\\REPORTS\\old.txt");
  writer.writeText("appended");
  writer.close();
  EXPECT_EQ(readFile(folder.file("Reports/OLD.TXT")), "old\r\nappended");

  // The folder is found in spite of its case, while a file that is new keeps the case it was typed
  // in.
  writer.open(dosFolder + "\\reports\\New.Txt");
  writer.writeText("new");
  writer.close();
  EXPECT_EQ(readFile(folder.file("Reports/New.Txt")), "new");
  // Two entries mean that neither open left a second file behind under another spelling.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() / "Reports"),
                          std::filesystem::directory_iterator{}),
            2);
}

// Keeps what the writer hands over, as a trace of calls.
class RecordingTarget : public platform::ReportTarget {
 public:
  void beginSection(const std::string& path) override { trace += "begin " + path + "|"; }
  void append(std::string_view bytes) override {
    largestPiece = std::max(largestPiece, bytes.size());
    received.append(bytes);
  }
  // The number is the total over all sections so far, since received is not emptied between them.
  void endSection() override { trace += "end " + std::to_string(received.size()) + "|"; }
  void release() override { trace += "release|"; }

  std::string trace;
  std::string received;
  size_t largestPiece = 0;
};

TEST(ReportWriter, HandsEachSectionToItsTargetInBoundedPieces) {
  RecordingTarget target;
  ReportWriter writer(target);
  writer.open("A.TXT");
  writer.writeField("REJECT", 7);
  writer.endLine();
  writer.close();
  // A section without text still begins and ends at the target. "REJECT " and the line end make 9
  // bytes, so the second end repeats 9.
  writer.open("A.TXT");
  writer.close();
  EXPECT_EQ(target.trace, "begin A.TXT|end 9|begin A.TXT|end 9|");
  EXPECT_EQ(target.received, "REJECT \r\n");

  // The odd 17 bytes keep the text from dividing evenly into pieces of 1 MiB, the largest size
  // allowed below.
  const std::string huge(3 * 1024 * 1024 + 17, 'x');
  writer.open("B.TXT");
  writer.writeText(huge);
  writer.endParagraph();
  // The section is still open here. The trace shows that release ends it first and then lets the
  // target go.
  writer.release();
  EXPECT_EQ(target.received, "REJECT \r\n" + huge + "\r\n\r\n");
  EXPECT_LE(target.largestPiece, 1024u * 1024u);
  EXPECT_EQ(target.trace, "begin A.TXT|end 9|begin A.TXT|end 9|begin B.TXT|end " +
                              std::to_string(target.received.size()) + "|release|");
}

TEST(ReportWriter, AFileThatCannotBeOpenedOrWrittenIsFatal) {
  TempDir folder;
  ReportWriter missing;
  const std::string inMissingFolder = folder.file("NOFOLDER/R.TXT");
  try {
    missing.open(inMissingFolder);
    ADD_FAILURE() << "opened a file in a folder that does not exist";
  } catch (const platform::FatalError& error) {
    EXPECT_NE(std::string(error.what()).find(inMissingFolder), std::string::npos) << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(folder.file("NOFOLDER")));

  ReportWriter onFolder;
  EXPECT_THROW(onFolder.open(folder.path().string()), platform::FatalError);

  ReportWriter full;
  // On Linux /dev/full can be opened, but a write to it fails as on a full disk. The two short
  // writes pass and the error comes out at the close, so a caller must expect close to throw.
  full.open("/dev/full");
  full.writeText("REJECT");
  full.endLine();
  EXPECT_THROW(full.close(), platform::FatalError);
}

// What the text-file question refuses is refused again at the open, since
// the file may have changed meanwhile; a FIFO is refused without waiting.
TEST(ReportWriter, AWadAFolderOrAFifoIsNeverOpenedForWriting) {
  TempDir folder;
  const std::string wad = "PWAD\0\0\0\0\x0c\0\0\0"s;
  writeFile(folder.file("WAD.TXT"), wad);
  std::filesystem::create_directory(folder.file("SUB.TXT"));
  // Opening a FIFO for writing normally waits for a reader. There is none here, so a plain open
  // would hang the test.
  ASSERT_EQ(::mkfifo(folder.file("PIPE.TXT").c_str(), 0600), 0);
  // The name sub.txt reaches the folder SUB.TXT in spite of its case, yet the message repeats the
  // name as it was typed.
  const std::pair<std::string, std::string> cases[] = {
      {"WAD.TXT", "a WAD file, never written to"},
      {"sub.txt", "not a plain file"},
      {"PIPE.TXT", "not a plain file"},
      {"R.TXT\\", "not a usable file name"},
  };
  for (const auto& [name, reason] : cases) {
    ReportWriter writer;
    try {
      writer.open(folder.file(name));
      ADD_FAILURE() << "opened " << name;
    } catch (const platform::FatalError& error) {
      EXPECT_EQ(error.what(), "cannot open " + folder.file(name) + ": " + reason);
    }
  }
  EXPECT_EQ(readFile(folder.file("WAD.TXT")), wad);
}

}  // namespace
