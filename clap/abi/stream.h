#pragma once

// Byte streams the host hands to the state extension.

#include "clap/abi/core.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct clap_istream
{
    void* ctx;
    // Returns the number of bytes read, 0 at the end of the stream, -1 on error.
    int64_t (CLAP_ABI* read) (const struct clap_istream* stream, void* buffer, uint64_t size);
} clap_istream_t;

typedef struct clap_ostream
{
    void* ctx;
    // Returns the number of bytes written (possibly fewer than asked), -1 on error.
    int64_t (CLAP_ABI* write) (const struct clap_ostream* stream, const void* buffer, uint64_t size);
} clap_ostream_t;

#ifdef __cplusplus
} // extern "C"

static_assert (sizeof (clap_istream_t) == 16, "clap_istream layout");
static_assert (sizeof (clap_ostream_t) == 16, "clap_ostream layout");
#endif
