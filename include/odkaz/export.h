/* What the shared library libodkaz.so exports: the library is built with every other symbol
 * hidden, so each call of the public interface is marked. A C and a C++ header include it. */
#ifndef ODKAZ_EXPORT_H
#define ODKAZ_EXPORT_H

#if defined(__GNUC__) || defined(__clang__)
#define ODKAZ_EXPORT __attribute__((visibility("default")))
#else
#define ODKAZ_EXPORT
#endif

#endif
