// Pictures for a build without libgd (the Windows one): refused with the reason.
#include "formats/picture/picture_format.hpp"

struct DecodedPicture::Image {};

DecodedPicture::DecodedPicture() = default;
DecodedPicture::DecodedPicture(DecodedPicture&&) noexcept = default;
DecodedPicture& DecodedPicture::operator=(DecodedPicture&&) noexcept = default;
DecodedPicture::~DecodedPicture() = default;

void DecodedPicture::row(std::uint32_t /*y*/, std::uint8_t* /*rgb*/) const {}

namespace {

constexpr const char* kNoLibgd =
    "this build cannot read pictures: it has no libgd (the Windows build has none)";

}  // namespace

std::string pictureFileTooLarge(std::string_view /*head*/) { return kNoLibgd; }

bool decodePicture(std::string_view /*bytes*/, DecodedPicture* /*picture*/, std::string* error) {
  *error = kNoLibgd;
  return false;
}
