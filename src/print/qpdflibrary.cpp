/*
 * Loads the qpdf shared library at run time with dlopen and fills a QpdfLibrary's function
 * pointers by looking up each C entry point with dlsym. A fully resolved object is cached in a
 * function-local static, and later calls return it unchanged. A failed load or lookup leaves the
 * cache empty, so the next call starts over. When a lookup fails, the handle is closed before the
 * error propagates.
 */
#include "print/qpdflibrary.h"

#include "base/apperror.h"

#include <dlfcn.h>

#include <memory>

const QpdfLibrary& QpdfLibrary::instance()
{
    // Set only after every symbol has resolved, so a partly filled object is never handed out.
    static std::unique_ptr<QpdfLibrary> loaded;
    if (loaded)
        return *loaded;

    // Kept loaded for the rest of the run, once it has been needed.
    void* handle = ::dlopen(TAVIMOLEN_QPDF_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw AppError(QString::fromLocal8Bit(::dlerror()));
    auto library = std::unique_ptr<QpdfLibrary>(new QpdfLibrary);
    // Casts dlsym's void pointer to the exact pointer type of the member passed in, deduced
    // through the reference, so each call below names only the symbol. A missing symbol throws
    // with the soname and the symbol's name.
    auto resolve = [handle](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
        if (!function)
            throw AppError(QStringLiteral("%1: %2").arg(QStringLiteral(TAVIMOLEN_QPDF_SONAME),
                                                        QString::fromLatin1(name)));
    };
    // Any throw from a lookup lands in the catch, which closes the handle and rethrows the same
    // error.
    try {
        resolve(library->init, "qpdf_init");
        resolve(library->cleanup, "qpdf_cleanup");
        resolve(library->hasError, "qpdf_has_error");
        resolve(library->getError, "qpdf_get_error");
        resolve(library->errorFullText, "qpdf_get_error_full_text");
        resolve(library->readMemory, "qpdf_read_memory");
        resolve(library->trailer, "qpdf_get_trailer");
        resolve(library->root, "qpdf_get_root");
        resolve(library->makeIndirectObject, "qpdf_make_indirect_object");
        resolve(library->isDictionary, "qpdf_oh_is_dictionary");
        resolve(library->hasKey, "qpdf_oh_has_key");
        resolve(library->getKey, "qpdf_oh_get_key");
        resolve(library->replaceKey, "qpdf_oh_replace_key");
        resolve(library->newDictionary, "qpdf_oh_new_dictionary");
        resolve(library->newUnicodeString, "qpdf_oh_new_unicode_string");
        resolve(library->newBool, "qpdf_oh_new_bool");
        resolve(library->newName, "qpdf_oh_new_name");
        resolve(library->initWriteMemory, "qpdf_init_write_memory");
        resolve(library->setR6EncryptionParameters, "qpdf_set_r6_encryption_parameters2");
        resolve(library->write, "qpdf_write");
        resolve(library->bufferLength, "qpdf_get_buffer_length");
        resolve(library->buffer, "qpdf_get_buffer");
    } catch (...) {
        ::dlclose(handle);
        throw;
    }
    // Only reached when all lookups succeeded; the handle is not closed afterwards.
    loaded = std::move(library);
    return *loaded;
}
