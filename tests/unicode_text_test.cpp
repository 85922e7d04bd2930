/*
 * Checks the mapping between code page 437 and Unicode, the choice of a text's encoding, and the
 * reading of ANSI art held as UTF-8. The first tests call the character functions directly. Later
 * ones go through two helpers: find() stops once findEncoding() has chosen an encoding, while
 * readUtf8Ansi() takes the bytes through readAnsi() to a finished screen, whose cells, notes,
 * details or problem are compared. The tests share no state, and their tables hold exact messages,
 * so rewording a message in the reader means changing it here too.
 */
#include "formats/text_art/unicode_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "formats/screen/code_page_437.hpp"
#include "formats/screen/utf8_coding.hpp"
#include "formats/text_art/ansi_format.hpp"
#include "picture_input.hpp"

namespace {

// Code page 437 as it is drawn, code by code: the pictures of the controls, ASCII, the
// pictures of 127, and the upper half as the IBM PC's font has it (255 the no-break space).
constexpr std::string_view kPictures =
    "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
// The character at index i belongs to code 128 + i: █ stands at index 91, since its code is 0xDB,
// or 219. Adding or dropping one character would shift the codes of those after it.
constexpr std::string_view kUpperHalf =
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌"
    "█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

// `text` cut into its characters, each in UTF-8.
std::vector<std::string> characters(std::string_view text) {
  // The text must start with a whole character: a continuation byte at the front would reach
  // cut.back() while the vector is still empty.
  std::vector<std::string> cut;
  for (const char byte : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so a byte of another form opens a new
    // character. For é, C3 A9: C3 & C0 is C0 and starts a string, A9 & C0 is 80 and joins it.
    if ((static_cast<unsigned char>(byte) & 0xC0U) != 0x80U) {
      cut.emplace_back();
    }
    cut.back() += byte;
  }
  return cut;
}

// appendUtf8() adds to the string it is given, so a fresh one yields the character by itself.
std::string utf8(char32_t character) {
  std::string text;
  appendUtf8(text, character);
  return text;
}

// Takes the 256 codes both ways: unicodeOf() must give the character drawn for the code, and
// codeOf() must lead back to the same code, so no two codes may share a Unicode form.
TEST(UnicodeTextTest, GivesEveryCodeOneUnicodeFormAndReadsItBack) {
  const std::vector<std::string> pictures = characters(kPictures);
  const std::vector<std::string> upper = characters(kUpperHalf);
  // The two counts are asserted before the loop because it indexes both vectors by code; a table
  // one character short would be read past its end.
  ASSERT_EQ(pictures.size(), 31U);
  ASSERT_EQ(upper.size(), 128U);
  for (std::size_t code = 0; code < 256; ++code) {
    std::string expected;
    if (code == 0) {
      // Built with a count, since a string made from the literal "\0" would be empty.
      expected = std::string(1, '\0');
    } else if (code < 32) {
      // kPictures has no entry for code 0, so code 1 is at index 0 and code 31 at index 30.
      expected = pictures[code - 1];
    } else if (code < 127) {
      expected = std::string(1, static_cast<char>(code));
    } else if (code == 127) {
      // Code 127 lies between the two tables and is in neither of them.
      expected = "⌂";
    } else {
      expected = upper[code - 128];
    }
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(utf8(unicodeOf(byte)), expected) << code;
    EXPECT_EQ(codeOf(unicodeOf(byte)), byte) << code;
    // In UTF-8 text, each is plausible text.
    if (unicodeOf(byte) >= 0x80) {
      EXPECT_TRUE(isPlausibleText(unicodeOf(byte))) << code;
    }
  }
  // The terminal shows 0 and 255 as the blanks the font draws.
  EXPECT_EQ(glyphOf(0), " ");
  EXPECT_EQ(glyphOf(255), " ");
  // None of these has an exact code, not even ╭, for which a look-alike exists: codeOf() reports
  // exact forms only and leaves substitutes to lookAlikeOf().
  for (const char32_t none : {U'╭', U'™', U'\u0080', U'\uFEFF', U'\U0001F600'}) {
    EXPECT_EQ(codeOf(none), std::nullopt) << static_cast<std::uint32_t>(none);
  }
}

// Several characters may fall on one code, as ╭ and ┏ both do on 0xDA, so a replacement cannot be
// turned back. Where no look-alike is known the result is '?', not an empty value.
TEST(UnicodeTextTest, ReplacesWithALookAlikeOrAQuestionMark) {
  const struct {
    char32_t character;
    std::uint8_t code;
  } cases[] = {
      {U'╭', 0xDA}, {U'╮', 0xBF}, {U'╯', 0xD9}, {U'╰', 0xC0},  // ┌ ┐ ┘ └
      {U'━', 0xC4}, {U'┃', 0xB3}, {U'┏', 0xDA}, {U'╋', 0xC5}, {U'┄', 0xC4}, {U'╏', 0xB3},
      {U'’', '\''}, {U'“', '"'},  {U'—', '-'},  {U'−', '-'},  {U'\u2009', ' '},
      {U'β', 0xE1}, {U'μ', 0xE6}, {U'∑', 0xE4}, {U'\u2126', 0xEA},
      {U'™', '?'},  {U'\U0001F600', '?'}, {U'\u2571', '?'}, {U'\u256C' + 5, '?'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lookAlikeOf(c.character), c.code) << static_cast<std::uint32_t>(c.character);
  }
}

// Reads `bytes` as ANSI art on a screen 40 columns wide. Nothing here forces UTF-8: no encoding is
// given and no file name claims one, so the content or a byte-order mark decides, and plain ASCII
// comes out as code page 437. With `replace`, characters that have no code are drawn as
// substitutes; with `describe`, they are counted in the screen's details instead of making the
// read fail.
ReadOutcome readUtf8Ansi(const std::string& bytes, bool replace = false, bool describe = false) {
  return readPicture(
      bytes, {},
      [replace, describe](const InputFile& input, Picture* picture, std::string* problem) {
        EncodingChoices choices;
        choices.replace = replace;
        choices.describe = describe;
        return readAnsi(input, 40, choices, picture, problem);
      });
}

// What findEncoding() makes of a file holding `bytes`.
struct Found {
  std::string encoding;  // "437", "UTF-8", or the error
  // The offset of the first byte of text: 3 when a byte-order mark is skipped, otherwise 0, and 0
  // too after an error.
  std::uint64_t textStart = 0;
  // Empty when there is nothing to tell the user, and also when findEncoding() failed.
  std::string note;
};

// Runs findEncoding() on a real file. `utf8Named` stands for a name ending in .utf8ans, and
// `given` for the user's --encoding; left empty, the file itself decides.
Found find(std::string_view bytes, bool utf8Named = false,
           std::optional<TextEncoding> given = std::nullopt) {
  const TemporaryFile file(bytes);
  InputFile input;
  std::string problem;
  // EXPECT_TRUE is used because ASSERT_TRUE returns without a value and so cannot stand in a
  // function that returns a Found. The && keeps makeSeekable() from running on a file that did not
  // open.
  EXPECT_TRUE(input.open(file.path(), &problem) && input.makeSeekable(&problem)) << problem;
  EncodingChoices choices;
  choices.utf8Named = utf8Named;
  choices.given = given;
  EncodingFound found;
  if (!findEncoding(input, input.size(), choices, &found, &problem)) {
    // The error takes the place of the encoding, so a table of cases can expect either through the
    // same field.
    return {problem, 0, ""};
  }
  return {found.encoding == TextEncoding::kUtf8 ? "UTF-8" : "437", found.textStart, found.note};
}

// Without a byte-order mark or a telling name, the choice is a guess: bytes that are invalid as
// UTF-8 mean code page 437, and valid ones are weighed by how many of their characters are
// implausible. One odd character of two (U+00E9, U+06F1) still gives UTF-8; two of three (with
// U+0730) give code page 437. A mark or a .utf8ans name is a claim instead, so an invalid byte
// after it is an error and not a reason to fall back.
TEST(UnicodeTextTest, TellsTheEncodingByContent) {
  // Some literals are split after a hex escape, as in "\xBF" "ab", because a and b are hex digits
  // and would otherwise be taken into the escape.
  const struct {
    const char* name;
    std::string bytes;
    bool utf8Named;
    std::string encoding;
    // Errors leave this at 0. Their message counts bytes from the start of the file, mark
    // included: in EF BB BF 61 62 DB the bad byte is number 5. For a character cut short, the
    // position is that of its first byte, so E2 96 at the end of the same text also gives 5.
    std::uint64_t textStart;
  } cases[] = {
      {"ASCII alone", "\x1b[31mhello\r\n", false, "437", 0},
      {"a character of two bytes", "caf\xC3\xA9", false, "UTF-8", 0},
      {"of three", "\xE2\x96\x88", false, "UTF-8", 0},
      {"of four, beside one the PC has", "\xF0\x9F\x98\x80\xE2\x96\x88", false, "UTF-8", 0},
      {"half of them the PC's: \u256D\u2500", "\xE2\x95\xAD\xE2\x94\x80", false, "UTF-8", 0},
      {"symbols the PC lacks: \u256D\u256E\u2500", "\xE2\x95\xAD\xE2\x95\xAE\xE2\x94\x80", false,
       "UTF-8", 0},
      {"an emoji alone: x\U0001F600", "x\xF0\x9F\x98\x80", false, "UTF-8", 0},
      {"emoji and CJK: Hello \U0001F600\U0001F600 caf\u00E9 \u65E5\u672C",
       "Hello \xF0\x9F\x98\x80\xF0\x9F\x98\x80 caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", false,
       "UTF-8", 0},
      {"Cyrillic: \u043F\u0440\u0438", "\xD0\xBF\xD1\x80\xD0\xB8", false, "UTF-8", 0},
      {"Hangul and a variation selector: \uD55C\uFE0F", "\xED\x95\x9C\xEF\xB8\x8F", false, "UTF-8",
       0},
      {"half of them odd: \u00E9\u06F1", "\xC3\xA9\xDB\xB1", false, "UTF-8", 0},
      {"more than half: \u00E9\u06F1\u0730", "\xC3\xA9\xDB\xB1\xDC\xB0", false, "437", 0},
      {"a combining mark and IPA, from box bytes", "\xCC\x81\xCA\xB0", false, "437", 0},
      {"the private use area, from Greek bytes", "\xEE\x80\x80", false, "437", 0},
      {"Devanagari, from Greek bytes", "\xE0\xA4\x85", false, "437", 0},
      // The edges of the plausible blocks.
      {"the last of Latin Extended-B, U+024F", "\xC9\x8F", false, "UTF-8", 0},
      {"the first of IPA, U+0250", "\xC9\x90", false, "437", 0},
      {"the last of C1's controls, U+009F", "\xC2\x9F", false, "437", 0},
      {"the no-break space, U+00A0", "\xC2\xA0", false, "UTF-8", 0},
      {"the first of Greek, U+0370", "\xCD\xB0", false, "UTF-8", 0},
      {"the first of Armenian, U+0530", "\xD4\xB0", false, "437", 0},
      {"code page 437 bytes that make valid UTF-8 (DB B1 is U+06F1)", "\xDB\xB1\xDC\xB0", false,
       "437", 0},
      {"code page 437 blocks", "\xDB\xDB\xB2\xB1", false, "437", 0},
      {"box corners that start a UTF-8 character", "\xC9\xCD\xBB", false, "437", 0},
      {"valid UTF-8, then a byte that is not", "\xE2\x96\x88\xDB", false, "437", 0},
      {"an overlong form", "\xC0\xAF", false, "437", 0},
      {"a surrogate", "\xED\xA0\x80", false, "437", 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false, "437", 0},
      {"a character cut short by the end", "ab\xE2\x96", false, "437", 0},
      {"cut short by the Ctrl-Z", "ab\xE2\x96\x1a", false, "437", 0},
      {"after the Ctrl-Z, nothing counts", "ab\x1a\xC3\xA9", false, "437", 0},
      {"nor before it, whatever follows", "\xC3\xA9\x1a\xDB", false, "UTF-8", 0},
      {"a byte-order mark and ASCII", "\xEF\xBB\xBFhello", false, "UTF-8", 3},
      {"a byte-order mark alone", "\xEF\xBB\xBF", false, "UTF-8", 3},
      {"a .utf8ans of ASCII", "hello", true, "UTF-8", 0},
      {"a byte-order mark, then a code page 437 byte",
       "\xEF\xBB\xBF"
       "ab\xDB",
       false, "byte 5 (from 0) is not valid UTF-8, which the file's byte-order mark says it is", 0},
      {"a byte-order mark, a character cut short",
       "\xEF\xBB\xBF"
       "ab\xE2\x96",
       false, "byte 5 (from 0) is not valid UTF-8, which the file's byte-order mark says it is", 0},
      {"a .utf8ans with a code page 437 byte", "abc\xDB", true,
       "byte 3 (from 0) is not valid UTF-8, which the file's name (.utf8ans) says it is", 0},
  };
  for (const auto& c : cases) {
    const Found found = find(c.bytes, c.utf8Named);
    EXPECT_EQ(found.encoding, c.encoding) << c.name;
    EXPECT_EQ(found.textStart, c.textStart) << c.name;
  }
}

// A given encoding outranks the content, the byte-order mark and the file's name. It is still
// checked: when UTF-8 is given, a byte that breaks it is an error, with no return to code page
// 437.
TEST(UnicodeTextTest, TakesTheEncodingTheUserGives) {
  constexpr auto kCp437 = TextEncoding::kCodePage437;
  constexpr auto kUtf8 = TextEncoding::kUtf8;
  const struct {
    const char* name;
    std::string bytes;
    bool utf8Named;
    TextEncoding given;
    std::string encoding;
    // A byte-order mark read as code page 437 is ordinary text, so the start stays at 0 and its
    // three bytes are kept.
    std::uint64_t textStart;
  } cases[] = {
      {"code page 437 over UTF-8 content", "\xE2\x96\x88", false, kCp437, "437", 0},
      {"over a byte-order mark, which is then text", "\xEF\xBB\xBFok", false, kCp437, "437", 0},
      {"over the name", "ok", true, kCp437, "437", 0},
      {"UTF-8 over ASCII", "ok", false, kUtf8, "UTF-8", 0},
      {"over content read as code page 437", "\xDB\xB1", false, kUtf8, "UTF-8", 0},
      {"a byte breaks it", "ab\xDB", false, kUtf8,
       "byte 2 (from 0) is not valid UTF-8, which --encoding utf8 says it is", 0},
  };
  for (const auto& c : cases) {
    const Found found = find(c.bytes, c.utf8Named, c.given);
    EXPECT_EQ(found.encoding, c.encoding) << c.name;
    EXPECT_EQ(found.textStart, c.textStart) << c.name;
    // The user has chosen, so there is no doubt to report, even for DB B1, which gets a note when
    // the content decides.
    EXPECT_EQ(found.note, "") << c.name;
  }
}

// A note is due only when the guess could have gone the other way. For C3 A9 C3 A9 DC B0 DB B1,
// two of four characters are odd: UTF-8 is taken, and the note counts the odd ones and names the
// first, U+0730. When code page 437 is taken, it names the first character above ASCII, odd or
// not. A byte-order mark settles the matter and silences the note.
TEST(UnicodeTextTest, SaysTheEncodingTakenWhenTheOtherWasPlausible) {
  const struct {
    const char* name;
    std::string bytes;
    // The whole note, or "" where neither reading leaves a doubt worth telling.
    std::string note;
  } cases[] = {
      {"UTF-8 holding characters that code page 437 art makes", "\xC3\xA9\xDB\xB1",
       "read as UTF-8, though 1 character of it, U+06F1, is of the kinds that code page 437 art "
       "decodes to: --encoding cp437 reads it as code page 437"},
      {"two of them", "\xC3\xA9\xC3\xA9\xDC\xB0\xDB\xB1",
       "read as UTF-8, though 2 characters of it (the first, U+0730) are of the kinds that code "
       "page 437 art decodes to: --encoding cp437 reads it as code page 437"},
      {"code page 437 art that is valid UTF-8: \u2588\u2592\u2588\u2592", "\xDB\xB1\xDB\xB1",
       "read as code page 437, though it is valid UTF-8 too, mostly of characters that code page "
       "437 art decodes to (the first, U+06F1): --encoding utf8 or a byte-order mark reads it as "
       "UTF-8"},
      {"the first of its longer characters is named, odd or not", "\xC3\xA9\xDB\xB1\xDC\xB0",
       "read as code page 437, though it is valid UTF-8 too, mostly of characters that code page "
       "437 art decodes to (the first, U+00E9): --encoding utf8 or a byte-order mark reads it as "
       "UTF-8"},
      {"UTF-8 of plausible characters alone", "caf\xC3\xA9 \xF0\x9F\x98\x80", ""},
      {"code page 437 that is not UTF-8", "\xDB\xDB\xB1", ""},
      {"ASCII", "plain", ""},
      {"a byte-order mark", "\xEF\xBB\xBF\xDB\xB1", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find(c.bytes).note, c.note) << c.name;
  }
  // The note comes out with the picture.
  EXPECT_EQ(readUtf8Ansi("\xDB\xB1").screen.notes, std::vector<std::string>{find("\xDB\xB1").note});
}

// ASCII characters, controls among them, go through the escape sequence handling, while those
// above ASCII are turned into their code and drawn. This is why ◙ puts 0A in a cell, where a real
// LF would move the cursor.
TEST(UnicodeTextTest, FeedsAsciiAndDrawsTheRest) {
  const struct {
    const char* name;
    // The case with a NUL passes a length, as the string would otherwise end at it: é takes 2
    // bytes, NUL 1, U+00A0 2, DEL 1 and ⌂ 3, which makes 9.
    std::string text;
    std::vector<std::pair<int, const char*>> cells;  // column of row 0 -> "character/attribute"
  } cases[] = {
      {"escape sequences and box drawing",
       "\x1b[1;31m╔═\x1b[0m╗",
       {{0, "C9/0C"}, {1, "CD/0C"}, {2, "BB/07"}}},
      {"the arrow of code 26 is drawn; U+001A ends the text",
       "→←\x1a"
       "after",
       {{0, "1A/07"}, {1, "1B/07"}, {2, "20/07"}}},
      {"pictures of TAB, LF and CR are drawn",
       "○◙♪a",
       {{0, "09/07"}, {1, "0A/07"}, {2, "0D/07"}, {3, "61/07"}}},
      {"a character above ASCII ends an unfinished sequence, as its byte would",
       "\x1b[31█m",
       {{0, "DB/07"}, {1, "6D/07"}}},
      {"so does Ç, code 128, the lowest above ASCII", "\x1b[31Çm", {{0, "80/07"}, {1, "6D/07"}}},
      {"so does a picture of a control, as its byte would",
       "\x1b[31☺mx",
       {{0, "01/07"}, {1, "6D/07"}, {2, "78/07"}}},
      {"NUL is code 0, the no-break space 255, DEL and ⌂ 127",
       std::string("é\0\u00A0\x7f⌂", 9),
       {{0, "82/07"}, {1, "00/07"}, {2, "FF/07"}, {3, "7F/07"}, {4, "7F/07"}}},
      {"a byte-order mark is not drawn", "\xEF\xBB\xBFok", {{0, "6F/07"}, {1, "6B/07"}}},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readUtf8Ansi(c.text);
    // Asserted before the cells are looked at, since a failed read may have no picture to index.
    // It ends the whole test, so later cases are not run.
    ASSERT_EQ(outcome.problem, "") << c.name;
    EXPECT_EQ(outcome.screen.encoding, "UTF-8") << c.name;
    for (const auto& [column, cell] : c.cells) {
      EXPECT_EQ(cellAt(outcome.screen, column, 0), cell) << c.name << ", column " << column;
    }
  }
  // ASCII reads the same in both encodings, and the screen then reports code page 437.
  EXPECT_EQ(readUtf8Ansi("plain").screen.encoding, "code page 437");
}

// Each pair holds the same art twice, once with the picture of a control in UTF-8 and once with
// the control's own byte, as ► and 0x10. Both must leave the same cells.
TEST(UnicodeTextTest, GivesTheCellsOfTheCodePage437Twin) {
  // Code page 437's codes 1-31 that the terminal draws end an unfinished sequence, and so do
  // their pictures in UTF-8; what follows them is text.
  const struct {
    std::string utf8;
    std::string codePage437;
  } twins[] = {
      {"\x1b[1►mX", std::string("\x1b[1\x10mX")},
      {"\x1b[►mX", std::string("\x1b[\x10mX")},
      {"\x1b►[1mX", std::string("\x1b\x10[1mX")},
      {"\x1b[1;44☺mX", std::string("\x1b[1;44\x01mX")},
      {"\x1b[1▲AX", std::string("\x1b[1\x1e"
                                "AX")},
  };
  for (const auto& twin : twins) {
    const ReadOutcome utf8 = readUtf8Ansi(twin.utf8);
    const ReadOutcome codePage437 = readUtf8Ansi(twin.codePage437);
    // The two encodings are checked first: were both texts read as the same one, equal cells would
    // not show that the two paths agree. The second text has only bytes below 0x80, which is why
    // it counts as code page 437.
    ASSERT_EQ(utf8.screen.encoding, "UTF-8") << twin.utf8;
    ASSERT_EQ(codePage437.screen.encoding, "code page 437") << twin.utf8;
    EXPECT_EQ(utf8.screen.cells, codePage437.screen.cells) << twin.utf8;
  }
  // Equal twins could still be wrong in the same way, so one result is pinned down: ► breaks off
  // the sequence and is drawn, and then m and X are plain text in the default colours.
  const ReadOutcome arrow = readUtf8Ansi("\x1b[1►mX");
  EXPECT_EQ(cellAt(arrow.screen, 0, 0), "10/07");
  EXPECT_EQ(cellAt(arrow.screen, 1, 0), "6D/07");
  EXPECT_EQ(cellAt(arrow.screen, 2, 0), "58/07");
}

// Describing a file must not fail on characters a conversion would refuse. They are counted, and
// the first is placed by its cell: in "x" and an emoji, the emoji is at column 1, row 0. Nothing
// was replaced here, so there is no note.
TEST(UnicodeTextTest, DescribedCountsTheCharactersWithNoForm) {
  const ReadOutcome one = readUtf8Ansi("x\U0001F600", false, true);
  ASSERT_EQ(one.problem, "");
  EXPECT_EQ(one.screen.details,
            (std::vector<std::pair<std::string, std::string>>{
                {"no code page 437 form",
                 "1 character, U+1F600 at column 1, row 0; a conversion refuses them without "
                 "--replace"}}));
  EXPECT_TRUE(one.screen.notes.empty());
  // With `replace` set as well, the detail drops its warning that a conversion refuses. ╭ is the
  // first of the three: after the line break, a space takes column 0 of row 1.
  const ReadOutcome three = readUtf8Ansi("ab\r\n ╭™\U0001F600", true, true);
  ASSERT_EQ(three.problem, "");
  EXPECT_EQ(three.screen.details,
            (std::vector<std::pair<std::string, std::string>>{
                {"no code page 437 form", "3 characters; the first, U+256D at column 1, row 1"}}));
  EXPECT_EQ(three.screen.notes.size(), 1U);  // replaced, as --replace says
  EXPECT_TRUE(readUtf8Ansi("\xEF\xBB\xBF╔", false, true).screen.details.empty());
}

TEST(UnicodeTextTest, ReadsACharacterSplitAcrossTheBlocksOfTheFile) {
  // █ is the three bytes E2 96 88. With a block boundary at byte 16384, a start at 16382 leaves
  // one byte for the next block, 16383 leaves two, and 16384 puts the whole character there.
  for (const int before : {16382, 16383, 16384}) {
    const ReadOutcome outcome = readUtf8Ansi(std::string(static_cast<std::size_t>(before), 'a') + "█");
    ASSERT_EQ(outcome.problem, "") << before;
    // Lines wrap at 40 columns, so after 16383 letters the block stands at column 23 of row 409,
    // as 409 * 40 + 23 = 16383.
    EXPECT_EQ(cellAt(outcome.screen, before % 40, before / 40), "DB/07") << before;
  }
}

// Without `replace`, one character that has no code fails the read, and the message gives its cell
// counted from 0. Escape sequences count from 1: ESC[3;39H goes to column 38 of row 2, █ fills
// that cell, and ™ is then refused at column 39.
TEST(UnicodeTextTest, RefusesACharacterWithNoFormAndNamesItsCell) {
  // Added only where the content led to UTF-8, since the guess may be what is wrong. The cases
  // that begin with a byte-order mark expect the message without it.
  const std::string kByContent =
      "; the text was read as UTF-8 by its content: --encoding cp437 reads it as code page 437";
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      // Taken for UTF-8 by the content, which the message says, with the way to the other.
      {"ab\r\n  ╭──────╮", "character U+256D at column 2, row 1 has no code page 437 form: "
                      "--replace draws a look-alike or '?' instead" + kByContent},
      {"\x1b[3;39H█™", "character U+2122 at column 39, row 2 has no code page 437 form: "
                        "--replace draws a look-alike or '?' instead" + kByContent},
      {"\xEF\xBB\xBF\U0001F600", "character U+1F600 at column 0, row 0 has no code page 437 form: "
                     "--replace draws a look-alike or '?' instead"},
      {"\xEF\xBB\xBF\xC2\x80", "character U+0080 at column 0, row 0 has no code page 437 form: "
                               "--replace draws a look-alike or '?' instead"},
      {"\xEF\xBB\xBF\xC2\x85", "character U+0085 at column 0, row 0 has no code page 437 form: "
                               "--replace draws a look-alike or '?' instead"},
      {"\xEF\xBB\xBF\x1a", "the file holds nothing but its end: a Ctrl-Z or a SAUCE record, and "
                           "no picture"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readUtf8Ansi(c.text).problem, c.problem) << c.text;
  }
}

// One note covers the whole read, giving the total and only the first character with what was
// drawn for it. ╭ becomes ┌ (DA), while ™ and the emoji both become '?' (3F).
TEST(UnicodeTextTest, ReplacesAndSaysHowManyAndTheFirst) {
  const ReadOutcome three = readUtf8Ansi("\xEF\xBB\xBF" "ab\r\n ╭™\U0001F600", true);
  ASSERT_EQ(three.problem, "");
  EXPECT_EQ(cellAt(three.screen, 1, 1), "DA/07");
  EXPECT_EQ(cellAt(three.screen, 2, 1), "3F/07");
  EXPECT_EQ(cellAt(three.screen, 3, 1), "3F/07");
  EXPECT_EQ(three.screen.notes,
            std::vector<std::string>{"3 characters with no code page 437 form replaced; the "
                                     "first, U+256D at column 1, row 1, by ┌"});
  // A single replacement has its own wording, without "the first". é has a code of its own and is
  // not counted, though it takes column 0 and so puts ™ in column 1.
  const ReadOutcome one = readUtf8Ansi("é™", true);
  EXPECT_EQ(one.screen.notes,
            std::vector<std::string>{
                "1 character with no code page 437 form replaced: U+2122 at column 1, row 0, "
                "by ?"});
  EXPECT_TRUE(readUtf8Ansi("é╔", true).screen.notes.empty());
}

}  // namespace
