/*
 * Checks a text buffer in its two uses: without a receiver it keeps everything appended, and with
 * one it hands the output on in pieces, the rest at finish(), which returns false once the
 * receiver has failed.
 */
#include "io/output_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests rely on this being the size at which gathered text is handed on: 65535 bytes wait,
// 65536 go.
constexpr std::size_t kPiece = std::size_t{64} << 10;

TEST(OutputTextTest, KeepsTheWholeOutputWithoutAReceiver) {
  OutputText out;
  out.append("ab");
  out.append('c');
  out.append(std::string(kPiece, 'x'));
  EXPECT_EQ(out.text(), "abc" + std::string(kPiece, 'x'));
  EXPECT_EQ(out.size(), kPiece + 3);
  EXPECT_TRUE(out.finish());
}

TEST(OutputTextTest, HandsTheOutputOnInPiecesInItsOrder) {
  std::vector<std::string> pieces;
  OutputText out([&](std::string_view piece) {
    pieces.emplace_back(piece);
    return true;
  });
  // Small appends wait until a piece's worth has gathered; a large block goes on at once,
  // after what waited before it.
  out.append(std::string(kPiece - 1, 'a'));
  EXPECT_TRUE(pieces.empty());
  out.append('b');
  ASSERT_EQ(pieces.size(), 1U);
  EXPECT_EQ(pieces[0], std::string(kPiece - 1, 'a') + "b");
  out.append("cd");
  out.append(std::string(kPiece, 'e'));
  out.append("f");
  ASSERT_EQ(pieces.size(), 3U);
  EXPECT_EQ(pieces[1], "cd");
  EXPECT_EQ(pieces[2], std::string(kPiece, 'e'));
  EXPECT_TRUE(out.finish());
  ASSERT_EQ(pieces.size(), 4U);
  EXPECT_EQ(pieces[3], "f");
  // The size still counts what was handed on, (kPiece - 1) + 1 + 2 + kPiece + 1, though no text is
  // left here.
  EXPECT_EQ(out.size(), 2 * kPiece + 3);
  EXPECT_EQ(out.text(), "");
}

TEST(OutputTextTest, StopsHandingOnAfterTheReceiverFails) {
  int calls = 0;
  OutputText out([&](std::string_view) {
    ++calls;
    return false;
  });
  out.append(std::string(kPiece, 'a'));
  out.append(std::string(kPiece, 'b'));
  out.append("c");
  EXPECT_FALSE(out.finish());
  // Only the first block reaches the receiver; the second block, "c" and finish() don't call it
  // again, yet the size below counts them.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(out.size(), 2 * kPiece + 1);
}

}  // namespace
