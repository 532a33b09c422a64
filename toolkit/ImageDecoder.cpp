#include "toolkit/ImageDecoder.h"

#include "processor/RegularFile.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace orrin
{

namespace
{
    bool sizeIsAcceptable (long long width, long long height, const ImageDecoder::Limits& limits)
    {
        return width > 0 && height > 0 && width <= limits.longestSide && height <= limits.longestSide
            && width * height <= limits.mostPixels;
    }

    bool stopRequested (const ImageDecoder::Limits& limits)
    {
        return limits.shouldStop != nullptr && limits.shouldStop();
    }

    /** The PNG bytes as a stdio stream for libpng's simplified reader, which asks the caller
        whether to stop each time it fetches more data: a stop makes the read come up short,
        libpng reports a read error, and the decode ends with a null image. */
    struct PngSource
    {
        PngSource (const void* d, size_t n, const ImageDecoder::Limits& l)
            : data (static_cast<const char*> (d)), size (n), limits (l),
              stream (fopencookie (this, "r", { &PngSource::read, nullptr, nullptr, nullptr }))
        {
        }

        ~PngSource() { if (stream != nullptr) std::fclose (stream); }

        static ssize_t read (void* cookie, char* into, size_t wanted)
        {
            auto& source = *static_cast<PngSource*> (cookie);

            if (stopRequested (source.limits))
                return -1;

            const auto n = std::min (wanted, source.size - source.position);
            std::memcpy (into, source.data + source.position, n);
            source.position += n;
            return (ssize_t) n;
        }

        const char* const data;
        const size_t size;
        size_t position = 0;
        const ImageDecoder::Limits& limits;
        FILE* const stream;

        JUCE_DECLARE_NON_COPYABLE (PngSource)
    };

    /** Owns a simplified-interface read and frees it on every way out. */
    struct PngRead
    {
        PngRead()  { std::memset (&image, 0, sizeof (image)); image.version = PNG_IMAGE_VERSION; }
        ~PngRead() { png_image_free (&image); }

        png_image image;
    };

    juce::Image decodePng (const void* data, size_t size, const ImageDecoder::Limits& limits)
    {
        PngSource source (data, size, limits);
        PngRead read;

        if (source.stream == nullptr || png_image_begin_read_from_stdio (&read.image, source.stream) == 0)
            return {};

        if (! sizeIsAcceptable (read.image.width, read.image.height, limits))
            return {};

        const auto width = (int) read.image.width, height = (int) read.image.height;
        const auto hasAlpha = (read.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;

        // The framework's pixel layouts in memory: ARGB is b, g, r, a and RGB is b, g, r.
        static_assert (sizeof (juce::PixelARGB) == 4 && sizeof (juce::PixelRGB) == 3);
        read.image.format = hasAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;

        juce::Image result (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);

        {
            const juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);

            if (pixels.pixelStride != (hasAlpha ? 4 : 3)
                || png_image_finish_read (&read.image, nullptr, pixels.data, pixels.lineStride, nullptr) == 0)
                return {};

            // libpng gives straight colour; the framework keeps ARGB premultiplied.
            if (hasAlpha)
                for (int y = 0; y < pixels.height; ++y)
                {
                    auto* p = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));

                    for (int x = 0; x < pixels.width; ++x, ++p)
                        if (p->getAlpha() != 0xff)
                            p->premultiply();
                }
        }

        return result;
    }
}

namespace
{
    // libjpeg's errors must not return to the library (the framework's reader lets them, and
    // the library then works on with broken state): they jump back to the decode call. Only
    // plain data lives in the frames a jump leaves.
    struct JpegErrors
    {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    void jumpOnJpegError (j_common_ptr info)     { std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1); }

    /** libjpeg calls its progress monitor once per row of blocks while it decodes, also
        while it gathers every scan of a progressive picture before the first output row:
        the caller's stop request ends the decode there, through the error jump. */
    struct JpegStop
    {
        jpeg_progress_mgr manager;
        const ImageDecoder::Limits* limits;
    };

    void stopJpegWhenAsked (j_common_ptr info)
    {
        if (stopRequested (*reinterpret_cast<JpegStop*> (info->progress)->limits))
            jumpOnJpegError (info);
    }

    void ignoreJpegMessage (j_common_ptr)        {}
    void ignoreJpegWarning (j_common_ptr, int)   {}

    /** libjpeg's default error handler exits the process: errors jump back to our setjmp
        instead, and its messages go nowhere. The setjmp itself stays in each caller, whose
        frame must still be live when the jump comes. */
    void reportJpegErrorsByJump (jpeg_decompress_struct& info, JpegErrors& errors)
    {
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = jumpOnJpegError;
        errors.manager.output_message = ignoreJpegMessage;
        errors.manager.emit_message = ignoreJpegWarning;
    }

    /** Reads the header only: the picture's size, or false when the data is not a JPEG. */
    bool readJpegSize (const void* data, size_t size, int& width, int& height)
    {
        jpeg_decompress_struct info;
        JpegErrors errors;
        reportJpegErrorsByJump (info, errors);

        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        jpeg_create_decompress (&info);
        jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);
        const auto ok = jpeg_read_header (&info, TRUE) == JPEG_HEADER_OK;
        width = (int) info.image_width;
        height = (int) info.image_height;
        jpeg_destroy_decompress (&info);
        return ok;
    }

    /** Decodes into rows of b, g, r bytes that the caller allocated for the header's size. */
    bool readJpegPixels (const void* data, size_t size, juce::uint8* rows, int lineStride, int width, int height,
                         const ImageDecoder::Limits& limits)
    {
        jpeg_decompress_struct info;
        JpegErrors errors;
        reportJpegErrorsByJump (info, errors);
        JpegStop stop {};
        stop.manager.progress_monitor = stopJpegWhenAsked;
        stop.limits = &limits;

        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        jpeg_create_decompress (&info);
        info.progress = &stop.manager;
        jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);
        jpeg_read_header (&info, TRUE);
        info.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress (&info);

        if ((int) info.output_width != width || (int) info.output_height != height || info.output_components != 3)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = rows + (size_t) info.output_scanline * (size_t) lineStride;
            jpeg_read_scanlines (&info, &row, 1);
        }

        jpeg_finish_decompress (&info);
        jpeg_destroy_decompress (&info);
        return true;
    }

    juce::Image decodeJpeg (const void* data, size_t size, const ImageDecoder::Limits& limits)
    {
        int width = 0, height = 0;

        if (! readJpegSize (data, size, width, height) || ! sizeIsAcceptable (width, height, limits))
            return {};

        juce::Image result (juce::Image::RGB, width, height, false);
        bool ok = false;
        {
            const juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);
            ok = pixels.pixelStride == 3 && readJpegPixels (data, size, pixels.data, pixels.lineStride, width, height, limits);
        }

        return ok ? result : juce::Image();
    }
}

bool ImageDecoder::isJpeg (const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    return data != nullptr && size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

bool ImageDecoder::isPng (const void* data, size_t size)
{
    static const unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    return data != nullptr && size >= sizeof (signature) && std::memcmp (data, signature, sizeof (signature)) == 0;
}

juce::Image ImageDecoder::decode (const void* data, size_t size)
{
    return decode (data, size, Limits());
}

juce::Image ImageDecoder::decode (const void* data, size_t size, const Limits& limits)
{
    if (data == nullptr || size == 0)
        return {};

    if (isPng (data, size))
        return decodePng (data, size, limits);

    if (isJpeg (data, size))
        return decodeJpeg (data, size, limits);

    return {};
}

juce::Image ImageDecoder::decodeFile (const juce::File& file, const Limits& limits)
{
    const auto bytes = RegularFile::read (file, (size_t) maxFileBytes, limits.shouldStop);

    if (! bytes.has_value())
        return {};

    return decode (bytes->getData(), bytes->getSize(), limits);
}

} // namespace orrin
