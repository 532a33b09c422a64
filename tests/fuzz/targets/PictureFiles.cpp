// Picture files as users put them in their bank folders, decoded within the limits the bank
// card reads them in (the artwork we embed is ours, not outside data). The whole input is
// the file.
#include "fuzz/FuzzTarget.h"

#include "editor/BankCardLoader.h"
#include "toolkit/AppearanceFormula.h"

MURLO_FUZZ_TARGET (picture_files)
{
    auto image = orrin::ImageDecoder::decode (data, size, BankCardLoader::photoLimits());

    if (! image.isValid())
        return;

    MURLO_FUZZ_CHECK (image.getWidth() <= BankCardLoader::maxPhotoSide && image.getHeight() <= BankCardLoader::maxPhotoSide);
    MURLO_FUZZ_CHECK (image.isARGB() || image.isRGB());

    // What the image store does with every picture of its own, tried on odd ones too.
    const auto alpha = image.getPixelAt (0, 0).getAlpha();
    image.desaturate();
    orrin::AppearanceFormula::applyTo (image, 0.3f, -0.2f);
    MURLO_FUZZ_CHECK (image.getPixelAt (0, 0).getAlpha() == alpha);
}
