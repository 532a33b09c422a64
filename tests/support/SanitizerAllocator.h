#pragma once

// Under AddressSanitizer or ThreadSanitizer the sanitizer runtime owns malloc and operator new
// and reserves terabytes of address space for its own bookkeeping: tests that replace the
// allocator or limit the address space are left out of those builds only.
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define MURLO_ALLOCATOR_OWNED_BY_SANITIZER 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer)
  #define MURLO_ALLOCATOR_OWNED_BY_SANITIZER 1
 #endif
#endif
#ifndef MURLO_ALLOCATOR_OWNED_BY_SANITIZER
 #define MURLO_ALLOCATOR_OWNED_BY_SANITIZER 0
#endif
