// Picture files: the embedded artwork and the photos users put in their bank folders, read
// through the toolkit's decoder. The whole input is the file.
#include "fuzz/FuzzTarget.h"

#include "toolkit/AppearanceFormula.h"
#include "toolkit/ImageDecoder.h"

MURLO_FUZZ_TARGET (picture_files)
{
    auto image = orrin::ImageDecoder::decode (data, size);

    if (! image.isValid())
        return;

    MURLO_FUZZ_CHECK (image.getWidth() <= orrin::ImageDecoder::maxSide && image.getHeight() <= orrin::ImageDecoder::maxSide);
    MURLO_FUZZ_CHECK ((long long) image.getWidth() * image.getHeight() <= orrin::ImageDecoder::maxPixels);
    MURLO_FUZZ_CHECK (image.isARGB() || image.isRGB());

    // What the image store does with every picture.
    const auto alpha = image.getPixelAt (0, 0).getAlpha();
    image.desaturate();
    orrin::AppearanceFormula::applyTo (image, 0.3f, -0.2f);
    MURLO_FUZZ_CHECK (image.getPixelAt (0, 0).getAlpha() == alpha);
}
