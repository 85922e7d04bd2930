/*
 * Checks the table of formats from the outside: finding a format by name or by a path's extension,
 * turning it back into its name, and asking what it can do. Reading and writing matter throughout,
 * because the name "png" stands for one format when read and another when written, and the lists
 * of names differ between the two uses.
 */
#include "convert/format.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

// Names are matched exactly, so "PNG" in capitals finds nothing, and neither does an empty name.
TEST(FormatTest, KnowsEachFormatByItsName) {
  const struct {
    std::string_view name;
    std::optional<Format> format;
  } cases[] = {
      {"values", Format::kValues}, {"listing", Format::kListing}, {"bin", Format::kBin},
      {"xbin", Format::kXbin},     {"ansi", Format::kAnsi},      {"bsave", Format::kBsave},
      {"picture", Format::kPicture}, {"term", Format::kTerm},    {"tnd", Format::kTnd},
      {"pcboard", Format::kPcboard},
      {"avatar", Format::kAvatar},
      {"adf", Format::kAdf},
      {"idf", Format::kIdf},
      {"PNG", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatNamed(c.name), c.format) << c.name;
    if (c.format) {
      // The way back must give the same name. This holds for a format's own name only: "ans" in
      // the next test also finds kAnsi, whose name is "ansi".
      EXPECT_EQ(nameOf(*c.format), c.name);
    }
  }
}

TEST(FormatTest, KnowsAFormatByTheNamesOfItsExtensionsAndTheRenderersTypes) {
  const struct {
    std::string_view name;
    std::optional<Format> format;
  } cases[] = {
      // the renderer's -t types: ans, adf, bin, idf, pcb, tnd, xb
      {"ans", Format::kAnsi},      {"pcb", Format::kPcboard},   {"xb", Format::kXbin},
      // the other extensions, without their dot
      {"avt", Format::kAvatar},    {"csv", Format::kValues},    {"bas", Format::kListing},
      {"xbin", Format::kXbin},     {"utf8ans", Format::kAnsi},  {"bsv", Format::kBsave},
      {"asc", Format::kText},      {"nfo", Format::kText},      {"diz", Format::kText},
      {"txt", Format::kText},
      // a dot, another letter case or a part of a name is not a name
      {".pcb", std::nullopt},      {"PCB", std::nullopt},       {"pc", std::nullopt},
      {"ansi.", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatNamed(c.name), c.format) << c.name;
  }
}

// The order and the commas are compared too, so a new format changes these strings as well as the
// table of abilities below.
TEST(FormatTest, NamesTheFormatsThatCanBeReadOrWritten) {
  EXPECT_EQ(formatNames(FormatUse::kRead),
            "values, listing, bin, xbin, ansi, bsave, adf, idf, tnd, pcboard, avatar, text, "
            "picture");
  EXPECT_EQ(formatNames(FormatUse::kWrite), "values, listing, bin, xbin, ansi, bsave, png, term");
}

TEST(FormatTest, KnowsAFormatByItsExtensionInAnyCase) {
  const struct {
    std::string_view path;
    std::optional<Format> format;
  } cases[] = {
      {"screen.csv", Format::kValues},
      {"TITLE.BAS", Format::kListing},
      {"a.Bin", Format::kBin},
      {"art.xb", Format::kXbin},
      {"art.XBIN", Format::kXbin},
      {"dir/art.ans", Format::kAnsi},
      {"C:\\GAMES\\SCREEN.BSV", Format::kBsave},
      {"shot.png", Format::kPicture},
      {"photo.JPG", Format::kPicture},
      {"photo.jpeg", Format::kPicture},
      {"logo.gif", Format::kPicture},
      {"logo.bmp", Format::kPicture},
      {"ART.TND", Format::kTnd},
      {"BLINK.PCB", Format::kPcboard},
      {"wild.avt", Format::kAvatar},
      {"BS-ALOVE.ADF", Format::kAdf},
      {"art.idf", Format::kIdf},
      {"screen", std::nullopt},
      {"screen.", std::nullopt},
      {"art.xbi", std::nullopt},
      {"old.csv/screen", std::nullopt},
      {"old.bas\\screen", std::nullopt},
      {"screen.csv.txt", Format::kText},
      {"art.utf8ans", Format::kAnsi},
      {"FILE_ID.DIZ", Format::kText},
      {"info.nfo", Format::kText},
      {"logo.asc", Format::kText},
  };
  for (const auto& c : cases) {
    // With no use given, "shot.png" comes out as kPicture, the same answer as for reading.
    EXPECT_EQ(formatOfPath(c.path), c.format) << c.path;
  }
}

TEST(FormatTest, TakesANameTwoFormatsShareForTheOneUsedThatWay) {
  EXPECT_EQ(formatNamed("png", FormatUse::kRead), Format::kPicture);
  EXPECT_EQ(formatNamed("png", FormatUse::kWrite), Format::kPng);
  EXPECT_EQ(formatOfPath("shot.PNG", FormatUse::kRead), Format::kPicture);
  EXPECT_EQ(formatOfPath("shot.png", FormatUse::kWrite), Format::kPng);
  // A name of one format is its, however it is used: the reason it cannot be is told after.
  EXPECT_EQ(formatNamed("term", FormatUse::kRead), Format::kTerm);
  EXPECT_EQ(formatOfPath("logo.gif", FormatUse::kWrite), Format::kPicture);
}

TEST(FormatTest, SaysWhatEachFormatCanDo) {
  const struct {
    Format format;
    bool read;
    bool columns;
    // Defaults to true, so a row spells it out only for a format that is read but not written.
    bool write = true;
  } cases[] = {
      {Format::kValues, true, false}, {Format::kListing, true, false},
      {Format::kBin, true, true},     {Format::kXbin, true, false},
      {Format::kAnsi, true, true},    {Format::kBsave, true, true},
      {Format::kPng, false, false},   {Format::kTerm, false, false},
      {Format::kTnd, true, true, false},
      {Format::kPcboard, true, true, false},
      {Format::kAvatar, true, true, false},
      {Format::kAdf, true, false, false},
      {Format::kIdf, true, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(canRead(c.format), c.read) << nameOf(c.format);
    EXPECT_EQ(takesColumns(c.format), c.columns) << nameOf(c.format);
    // The rows with write set are the same eight formats that formatNames lists for writing, so
    // the two expectations have to change together.
    EXPECT_EQ(canWrite(c.format), c.write) << nameOf(c.format);
  }
}

}  // namespace
