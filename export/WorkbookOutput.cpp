// Where libxlsxwriter writes a workbook (see the header).
#include "export/WorkbookOutput.h"

#include "archive/SpreadsheetWriter.h"

#include <QFile>

#include <cstdlib>

// Points the library at its destination, a file or on Windows this object's buffer, which finish()
// then copies to the path. It must be built before workbook_new_opt reads the options and outlive
// workbook_close, which fills m_buffer and m_size through their addresses.
WorkbookOutput::WorkbookOutput(const QString& path, lxw_workbook_options& options)
    : m_path(path), m_encodedPath(QFile::encodeName(path)) {
#ifdef Q_OS_WIN
    m_inMemory = true;
    options.tmpdir = nullptr;
    options.output_buffer = &m_buffer;
    options.output_buffer_size = &m_size;
#else
    Q_UNUSED(options);
#endif
}

WorkbookOutput::~WorkbookOutput() {
    // On a write given up before workbook_close the pointer is still null, which free() accepts.
    std::free(const_cast<char*>(m_buffer));
}

const char* WorkbookOutput::libraryPath() const {
    return m_inMemory ? nullptr : m_encodedPath.constData();
}

void WorkbookOutput::finish() {
    if (!m_inMemory)
        return;
    if (!m_buffer)
        throw SpreadsheetError(QStringLiteral("workbook"));
    QFile out(m_path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(m_buffer, qint64(m_size)) != qint64(m_size) || !out.flush())
        throw SpreadsheetError(out.errorString());
    out.close();
    // QFile::close() returns nothing, so a failure while closing shows only in error().
    if (out.error() != QFileDevice::NoError)
        throw SpreadsheetError(out.errorString());
}
