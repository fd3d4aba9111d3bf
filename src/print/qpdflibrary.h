#pragma once

#include <qpdf/qpdf-c.h>

#include <QString>

// libqpdf's C interface, loaded the first time a PDF is finished rather than linked: the
// library and what it pulls in (gnutls and its companions) would otherwise be loaded at
// every start, although only the PDF export needs them. The package still depends on it.
class QpdfLibrary
{
public:
    // The loaded library. Throws AppError with the loader's message when it cannot be loaded
    // or lacks a function; the next call tries again.
    static const QpdfLibrary& instance();

    decltype(&::qpdf_init) init = nullptr;
    decltype(&::qpdf_cleanup) cleanup = nullptr;
    decltype(&::qpdf_has_error) hasError = nullptr;
    decltype(&::qpdf_get_error) getError = nullptr;
    decltype(&::qpdf_get_error_full_text) errorFullText = nullptr;
    decltype(&::qpdf_read_memory) readMemory = nullptr;
    decltype(&::qpdf_get_trailer) trailer = nullptr;
    decltype(&::qpdf_get_root) root = nullptr;
    decltype(&::qpdf_make_indirect_object) makeIndirectObject = nullptr;
    decltype(&::qpdf_oh_is_dictionary) isDictionary = nullptr;
    decltype(&::qpdf_oh_has_key) hasKey = nullptr;
    decltype(&::qpdf_oh_get_key) getKey = nullptr;
    decltype(&::qpdf_oh_replace_key) replaceKey = nullptr;
    decltype(&::qpdf_oh_new_dictionary) newDictionary = nullptr;
    decltype(&::qpdf_oh_new_unicode_string) newUnicodeString = nullptr;
    decltype(&::qpdf_oh_new_bool) newBool = nullptr;
    decltype(&::qpdf_oh_new_name) newName = nullptr;
    decltype(&::qpdf_init_write_memory) initWriteMemory = nullptr;
    decltype(&::qpdf_set_r6_encryption_parameters2) setR6EncryptionParameters = nullptr;
    decltype(&::qpdf_write) write = nullptr;
    decltype(&::qpdf_get_buffer_length) bufferLength = nullptr;
    decltype(&::qpdf_get_buffer) buffer = nullptr;

private:
    QpdfLibrary() = default;
};
