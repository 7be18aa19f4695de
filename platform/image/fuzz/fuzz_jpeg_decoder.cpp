// Arbitrary bytes into the JPEG decoder.
#include "platform/image/fuzz/decoder_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return CheckDecoder(image::DecodeJpeg, data, size);
}
