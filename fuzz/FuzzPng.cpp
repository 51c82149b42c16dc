// PNG images: what decodes is written and decodes to the same pixels.
#include "FuzzSupport.h"
#include "engine/render/Texture.h"
#include "engine/render/WritePng.h"

#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto texture = engine::Texture::FromPngBytes(std::span(data, size), "fuzz.png");
    // Refusing the input is a valid result; only images that decode go on to the round trip.
    if (!texture) return 0;
    const std::string path = (fuzz::Scratch() / "again.png").string();
    fuzz::Require(engine::WritePng(path, *texture), "a decoded image cannot be written");
    auto back = engine::Texture::FromPng(path);
    // Testing back first makes a failed second decode a reported failure, not a null access. Sizes
    // are compared too, as 2 x 3 and 3 x 2 images can hold equal pixel data.
    fuzz::Require(back && back->Width() == texture->Width() && back->Height() == texture->Height() &&
                      back->Pixels() == texture->Pixels(),
                  "a written image decodes to other pixels");
    return 0;
}
