// The bytes a writer makes: kept whole, or handed on in pieces as they grow, so that a large
// output (an ANSI picture or the terminal's text of a million cells, many bytes a cell) is
// never held whole in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

class OutputText {
 public:
  // Takes the next piece of the output; false when it could not be written, after which
  // nothing more is handed on.
  using Receiver = std::function<bool(std::string_view)>;

  // Keeps the whole output, in text().
  OutputText() = default;
  // Hands the output on to `receiver` whenever a piece's worth waits, and at finish().
  explicit OutputText(Receiver receiver) : receiver_(std::move(receiver)) {}

  void append(std::string_view bytes) {
    total_ += bytes.size();
    if (receiver_ && bytes.size() >= kPiece) {
      // A large block goes on as it is, without a copy.
      handOn();
      handOn(bytes);
      return;
    }
    waiting_.append(bytes);
    if (receiver_ && waiting_.size() >= kPiece) {
      handOn();
    }
  }
  void append(char byte) { append(std::string_view(&byte, 1)); }

  // The bytes appended in all, whether handed on or not.
  [[nodiscard]] std::uint64_t size() const { return total_; }

  // Hands on what still waits. True when the receiver took every piece.
  bool finish() {
    if (receiver_) {
      handOn();
    }
    return !failed_;
  }

  // The whole output, when it is kept whole; else what waits to be handed on.
  [[nodiscard]] const std::string& text() const { return waiting_; }

 private:
  static constexpr std::size_t kPiece = std::size_t{64} << 10;

  void handOn() {
    handOn(waiting_);
    waiting_.clear();
  }
  void handOn(std::string_view piece) {
    if (!failed_ && !piece.empty()) {
      failed_ = !receiver_(piece);
    }
  }

  Receiver receiver_;
  std::string waiting_;
  std::uint64_t total_ = 0;
  bool failed_ = false;
};
