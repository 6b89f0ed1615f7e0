/*
 * Renders a small WAD built in memory to PNG and SVG files, then reads them back to check what a
 * viewer would see. fixturePicture yields the bytes, each rendering test writes them into a
 * temporary folder, and PngImage loads the PNG so that expectDrawn can count pixels by colour; an
 * SVG is first turned into a PNG by an external converter. The last two tests run PictureBook over
 * WAD files on disk, checking outcomes, file names, index text and the errors thrown when output
 * can't be written.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "tests/pictures/picture_fixture.h"
#include "pictures/cairo_canvas.h"
#include "pictures/map_picture.h"
#include "pictures/palette.h"
#include "pictures/png_encoding.h"
#include "pictures/wad_pictures.h"
#include "tests/support/program_run.h"
#include "platform/errors.h"

namespace pictures {
namespace {

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// A PNG read back through cairo: its size and how many pixels are near a colour.
class PngImage {
 public:
  // Cairo hands back a surface in an error state, not null, when the file can't be read, so check
  // loaded() before trusting any size or pixel.
  explicit PngImage(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~PngImage() { cairo_surface_destroy(surface_); }

  bool loaded() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }

  // The stride counts bytes, so the row offset is added before the cast and x then steps in whole
  // pixels: with a stride of 4800, pixel (2, 1) starts at byte 4808. The top byte isn't colour, so
  // callers mask it off.
  uint32_t pixel(int x, int y) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    return reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_))[x];
  }

  // The tolerance holds for each channel on its own, not for their sum: at 12, a channel of 200
  // matches 188 to 212. At 0 only the exact colour counts.
  size_t pixelsNear(Colour colour, int tolerance = 12) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    size_t count = 0;
    for (int y = 0; y < height(); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
      for (int x = 0; x < width(); ++x) {
        uint32_t pixel = row[x];
        // The shift binds tighter than the mask, so 0xFF123456 gives 0x12, 0x34 and 0x56. The
        // casts to int let the differences below go negative instead of wrapping.
        int red = static_cast<int>(pixel >> 16 & 0xFF);
        int green = static_cast<int>(pixel >> 8 & 0xFF);
        int blue = static_cast<int>(pixel & 0xFF);
        if (std::abs(red - colour.red) <= tolerance && std::abs(green - colour.green) <= tolerance &&
            std::abs(blue - colour.blue) <= tolerance) {
          ++count;
        }
      }
    }
    return count;
  }

 private:
  // Owned: the destructor gives back the reference the constructor obtained.
  cairo_surface_t* surface_;
};

std::string fixturePicture(PictureFormat format) {
  const census::ExaminationOptions options = optionsOf(0, 0, 0, 7);
  std::vector<CollectedMap> maps = collectFrom(threeRoomWad(), options);
  // A fatal assertion can't be used in a function that returns a value, so this one lets the code
  // run on; at(0) below then throws if no map was collected.
  EXPECT_EQ(maps.size(), 1u);
  return renderPicture(format, kPictureWidth, kPictureHeight, [&](Canvas& canvas) {
    drawMapPicture(canvas, maps.at(0).geometry, PictureSubject{"ROOMS.WAD", "MAP01", options, 1});
  });
}

// The picture shows the census's lines and things, not only paper.
void expectDrawn(const PngImage& image) {
  // Stops only this function, not the test that called it.
  ASSERT_TRUE(image.loaded());
  EXPECT_EQ(image.width(), 1200);
  EXPECT_EQ(image.height(), 900);
  EXPECT_GT(image.pixelsNear(Palette::lineStyle(LineRole::exit, 0, false).colour), 100u);
  EXPECT_GT(image.pixelsNear(Palette::lineStyle(LineRole::teleporter, 0, false).colour), 100u);
  EXPECT_GT(image.pixelsNear(Palette::keyColour(4)), 100u);
  EXPECT_GT(image.pixelsNear(Palette::rowColour(census::CatalogueRow::monsters)), 20u);
  // The wider tolerance also takes in ink blended with the paper at the edges of strokes and
  // letters.
  EXPECT_GT(image.pixelsNear(Palette::ink, 40), 1000u);
  // At least 540,001 of the 1,080,000 pixels must be exactly paper, so a picture flooded with some
  // other colour fails.
  EXPECT_GT(image.pixelsNear(Palette::paper, 0), 1200u * 900u / 2);
}

TEST(PictureFiles, PngRendersAtItsSizeAndShowsTheMap) {
  TempDir dir;
  const std::string bytes = fixturePicture(PictureFormat::png);
  ASSERT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  writeFile(dir.file("map.png"), bytes);
  // The temporary image lives until the whole call has returned, so the reference stays valid
  // inside expectDrawn.
  expectDrawn(PngImage(dir.file("map.png")));
}

TEST(PictureFiles, PngEncodingKeepsEveryPixel) {
  // Three by two, with a padded stride as cairo lays rows out.
  const int width = 3, height = 2, stride = 16;
  // Sixteen bytes make four words a row: three pixels and one of padding. The padding keeps the
  // filler value, which would turn up as a wrong pixel if the encoder ignored the stride.
  std::vector<uint32_t> pixels(stride / 4 * height, 0xDEADBEEF);
  const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x123456, 0xFF0000, 0x00FF00, 0x0000FF};
  // Evaluated from the left: for i = 4, 4 / 3 is 1, times 16 / 4 is 4, plus 4 % 3 gives word 5,
  // the middle pixel of the second row.
  for (int i = 0; i < 6; ++i) pixels[static_cast<size_t>(i / 3 * stride / 4 + i % 3)] = colours[i];
  TempDir dir;
  writeFile(dir.file("tiny.png"), encodePng(reinterpret_cast<const uint8_t*>(pixels.data()), width, height, stride));
  PngImage image(dir.file("tiny.png"));
  ASSERT_TRUE(image.loaded());
  EXPECT_EQ(image.width(), 3);
  EXPECT_EQ(image.height(), 2);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(image.pixel(i % 3, i / 3) & 0xFFFFFF, colours[i]) << i;
  }
}

TEST(PictureFiles, SvgIsWellFormedAndARealRendererDrawsIt) {
  const std::string renderer = RSVG_CONVERT_PATH;
  if (renderer.empty()) GTEST_SKIP() << "rsvg-convert is not installed";
  TempDir dir;
  const std::string svg = fixturePicture(PictureFormat::svg);
  writeFile(dir.file("map.svg"), svg);
  testing_support::RunResult run =
      testing_support::runProgram(renderer, dir.path().string(), "", {"-o", dir.file("map.png"), dir.file("map.svg")});
  ASSERT_EQ(run.status, 0) << run.err;
  expectDrawn(PngImage(dir.file("map.png")));

  // The renderer refuses a picture that is not well-formed XML, so the check above has teeth.
  writeFile(dir.file("broken.svg"), svg.substr(0, svg.size() / 2));
  // Half the text has lost the closing root tag. Only the exit status matters here; broken.png is
  // never opened.
  testing_support::RunResult broken = testing_support::runProgram(
      renderer, dir.path().string(), "", {"-o", dir.file("broken.png"), dir.file("broken.svg")});
  EXPECT_NE(broken.status, 0);
}

TEST(PictureFiles, BookWritesAPicturePerMapAndGroupAndAnIndex) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "a");
  std::filesystem::create_directories(dir.path() / "b");
  writeFile(dir.file("a/ROOMS.WAD"), threeRoomWad());
  // Another WAD of the same name, whose second map has the first one's name.
  wadbuilder::WadBuilder twice;
  // Two maps under one marker, each drawn for two skill groups, account for the four pictures
  // expected of this WAD.
  threeRooms().addTo(twice, "MAP01", threeRoomThings());
  threeRooms().addTo(twice, "MAP01", {});
  twice.add("MAPINFO", "map 1 \"Rooms\"\r\n");
  twice.writeTo(dir.file("b/ROOMS.WAD"));

  PictureBook book(dir.file("out"), PictureFormat::svg, optionsOf(1, 3, 0, 6));
  WadPictures first = book.addWad(dir.file("a/ROOMS.WAD"), "ROOMS.WAD");
  WadPictures second = book.addWad(dir.file("b/ROOMS.WAD"), "ROOMS.WAD");
  WadPictures missing = book.addWad(dir.file("NOSUCH.WAD"), "NOSUCH.WAD");
  // Five bytes can't hold the twelve-byte WAD header, so the file exists but is damaged rather
  // than missing.
  writeFile(dir.file("SHORT.WAD"), "PWAD\x05");
  WadPictures damaged = book.addWad(dir.file("SHORT.WAD"), "SHORT.WAD");
  book.writeIndex();

  EXPECT_EQ(first.outcome, WadPictures::Outcome::walked);
  EXPECT_EQ(first.pictures, 2u);
  EXPECT_EQ(second.pictures, 4u);
  EXPECT_EQ(missing.outcome, WadPictures::Outcome::missing);
  EXPECT_EQ(damaged.outcome, WadPictures::Outcome::damaged);
  EXPECT_FALSE(damaged.problem.empty());

  std::vector<std::string> names;
  for (const IndexEntry& entry : book.entries()) names.push_back(entry.fileName);
  // Names are unique across the whole book, not per WAD, so the second and third MAP01 get -2 and
  // -3. Six names, 2 + 4, also show that the missing and damaged files leave no entry.
  EXPECT_EQ(names, (std::vector<std::string>{"ROOMS-MAP01-SKILL1.svg", "ROOMS-MAP01-SKILL3.svg",
                                             "ROOMS-MAP01-SKILL1-2.svg", "ROOMS-MAP01-SKILL3-2.svg",
                                             "ROOMS-MAP01-SKILL1-3.svg", "ROOMS-MAP01-SKILL3-3.svg"}));
  for (const std::string& name : names) {
    EXPECT_TRUE(readFile(dir.file("out/" + name)).starts_with("<?xml")) << name;
  }
  const std::string index = readFile(dir.file("out/index.html"));
  EXPECT_NE(index.find("<img src=\"ROOMS-MAP01-SKILL3-2.svg\""), std::string::npos);
  // Cooperative fighter or cleric, group 1: start 1 and 2, ettin, centaur, afrit.
  EXPECT_NE(index.find("<tr><th>Coop starts</th><td>2</td></tr>\n<tr><th>Deathmatch starts</th><td>0</td></tr>\n"
                       "<tr><th>Monsters</th><td>3</td></tr>"),
            std::string::npos);
  // Keys 2 and 4 give C and F, each after a space; the door that names no key adds no letter.
  EXPECT_NE(index.find("<tr><th>Locked doors</th><td> C F</td></tr>"), std::string::npos);
  EXPECT_NE(index.find("<tr><th>Movers</th><td>1</td></tr>"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("out/index.html.part")));
}

TEST(PictureFiles, AFolderThatCannotBeWrittenIsAFatalError) {
  TempDir dir;
  writeFile(dir.file("ROOMS.WAD"), threeRoomWad());
  writeFile(dir.file("plain"), "not a folder");
  EXPECT_THROW(PictureBook(dir.file("plain/out"), PictureFormat::png, optionsOf(0, 0, 0, 1)), platform::FatalError);
  // Here the path itself is a plain file; above, its parent is. Both fail in the constructor,
  // before any WAD is added.
  EXPECT_THROW(PictureBook(dir.file("plain"), PictureFormat::png, optionsOf(0, 0, 0, 1)), platform::FatalError);
  // A picture whose name a folder holds: the one before it stays.
  std::filesystem::create_directories(dir.path() / "out" / "ROOMS-MAP01-SKILL3.png");
  PictureBook book(dir.file("out"), PictureFormat::png, optionsOf(0, 0, 0, 6));
  // Failing to write throws, whereas a WAD that can't be read only sets the outcome.
  EXPECT_THROW(book.addWad(dir.file("ROOMS.WAD"), "ROOMS.WAD"), platform::FatalError);
  EXPECT_TRUE(readFile(dir.file("out/ROOMS-MAP01-SKILL1.png")).starts_with("\x89PNG"));
}

}  // namespace
}  // namespace pictures
