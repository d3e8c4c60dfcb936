// The guide's PDF laid out from its Markdown source.
#pragma once
#include <QImage>
#include <QMap>
#include <QString>

// Lays the guide out from its Markdown source and writes it as an A4 PDF: a cover, the contents
// with page numbers, then the chapters, each on a new page, with a footer on every page but the
// cover. Pictures are referred to in the source as shot:NAME and taken from shots.
// Returns an empty text on success, otherwise what went wrong.
QString writeGuide(const QString& markdown, const QMap<QString, QImage>& shots, const QString& pdfPath);
