// The guide's PDF laid out from its Markdown source.
#include "help/guidegen/GuideWriter.h"

#include "help/Maker.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

namespace {

// Turns the guide's Markdown into a PDF with a cover, a contents list and numbered pages.
// writeGuide imports the text into a QTextDocument, style reformats it in place, and the headings'
// positions in the finished layout give the page numbers for the contents. Only then does painting
// begin, page by page, with a footer on each page but the cover. The Page measures are shared by
// layout and drawing, so both cut the text at the same heights. Problems come back as a message,
// and an empty string means success.
const QColor kChapterColour(0x1f, 0x4e, 0x79);
const QColor kSectionColour(0x2b, 0x5a, 0x84);
const QColor kRuleColour(0xa9, 0xc6, 0xdf);
const QString kFooter = QStringLiteral("Mensoria - Guida all'utilizzo del software");

QFont bodyFont(qreal points) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    return f;
}

// The page: A4 with its margins; the text area leaves room for the footer at the bottom.
struct Page {
    QSizeF body;     // device pixels
    qreal footerTop; // device pixels from the top of the printable area
    qreal px96;      // device pixels per 96-dpi pixel (the unit of picture widths)
};

// The picture in a block, if any: a picture stands in a paragraph of its own, with its caption
// after a line break.
bool pictureIn(const QTextBlock& block, QTextImageFormat* image) {
    // Only the first picture found is copied out. When there is none, the caller's format is left
    // untouched.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat()) {
            *image = it.fragment().charFormat().toImageFormat();
            return true;
        }
    }
    return false;
}

// Fragments of blanks alone are ignored, and at least one italic fragment with text is required.
// An empty paragraph therefore does not count as a caption.
bool isAllItalic(const QTextBlock& block) {
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().text().trimmed().isEmpty())
            continue;
        if (!it.fragment().charFormat().fontItalic())
            return false;
        any = true;
    }
    return any;
}

// A caption is the italic line right under its picture. The importer makes it a paragraph of its
// own; joined to the picture's paragraph by a line break, it can never be parted from it.
void joinCaptions(QTextDocument& doc) {
    QTextImageFormat image;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlock next = block.next();
        if (next.isValid() && pictureIn(block, &image) && isAllItalic(next)) {
            QTextCursor join(&doc);
            // A block's length includes its closing separator. A picture block at position 100
            // with length 2 has its separator at 101, and deleting that character merges the next
            // paragraph into this one.
            join.setPosition(block.position() + block.length() - 1);
            join.deleteChar();
            // A line separator breaks the line without starting a new block, so picture and
            // caption share one block format. The loop then moves past the merged block, so only
            // one paragraph is joined to each picture.
            join.insertText(QString(QChar::LineSeparator));
        }
    }
}

// Column widths after their texts, not all alike: a column gets room for its longest word (a file
// name must not break) and for about half of its longest text.
QList<QTextLength> columnWidths(QTextTable& table) {
    // Each weight starts at 1, so an empty column still gets some width and the total cannot be
    // zero.
    QList<qreal> weight(table.columns(), 1.0);
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            QTextCursor text = table.cellAt(r, c).firstCursorPosition();
            text.setPosition(table.cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
            const QString content = text.selectedText();
            qsizetype longestWord = 0;
            for (const QString& word : content.split(QLatin1Char(' ')))
                longestWord = qMax(longestWord, word.size());
            // The larger of the two needs wins, and the highest value over all rows stays. A
            // 44-character cell whose longest word has 10 letters asks for max(10, 44 / 2.2) = 20.
            // Text beyond 60 characters adds nothing more, so one long cell asks for about 27 at
            // most unless a single word is longer.
            weight[c] = qMax(weight[c], qMax(qreal(longestWord), qMin(qreal(content.size()), 60.0) / 2.2));
        }
    }
    qreal total = 0;
    for (qreal w : weight)
        total += w;
    QList<QTextLength> widths;
    // Weights become shares of the full width: 10 and 30 give 25% and 75%.
    for (qreal w : weight)
        widths << QTextLength(QTextLength::PercentageLength, 100 * w / total);
    return widths;
}

// Gives the imported Markdown the guide's look: chapter and section headings, paragraph spacing,
// pictures centred and fitted to the page, captions, tables with rules and a shaded header.
QString style(QTextDocument& doc, const QMap<QString, QImage>& shots, const Page& page) {
    // This has to come first, because the picture branch below expects the caption inside the
    // picture's own block. Left apart, the caption would be styled as an ordinary paragraph.
    joinCaptions(doc);
    QTextCursor cursor(&doc);
    bool firstChapter = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        QTextBlockFormat bf = block.blockFormat();
        const int level = bf.headingLevel();
        QTextImageFormat image;
        if (level > 0) {
            // The importer sizes headings relative to the body; an explicit size needs that undone.
            QList<QTextFragment> parts;
            // The fragments are collected before any is changed, since setting a character format
            // can split or merge the fragments being walked. Their positions stay valid because
            // formatting does not alter the text's length.
            for (auto it = block.begin(); !it.atEnd(); ++it)
                parts << it.fragment();
            for (const QTextFragment& f : parts) {
                QTextCharFormat own = f.charFormat();
                own.clearProperty(QTextFormat::FontSizeAdjustment);
                own.setFontWeight(QFont::Bold);
                own.setForeground(level == 1 ? kChapterColour : kSectionColour);
                own.setFontPointSize(level == 1 ? 20 : level == 2 ? 14 : 12);
                QTextCursor part(&doc);
                part.setPosition(f.position());
                part.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
                part.setCharFormat(own);
            }
            bf.setTopMargin(level == 1 ? 0 : 14);
            bf.setBottomMargin(level == 1 ? 14 : 6);
            if (level == 1) {
                // The first chapter stays where the text flow puts it; each later one is forced
                // onto a new page.
                bf.setPageBreakPolicy(firstChapter ? QTextFormat::PageBreak_Auto : QTextFormat::PageBreak_AlwaysBefore);
                firstChapter = false;
            }
            cursor.setBlockFormat(bf);
        } else if (pictureIn(block, &image)) {
            const QString name = image.name();
            // The five characters of "shot:" are cut off to get the key into shots. A picture with
            // another kind of name, or with a key that is not in the map, stops the styling, and
            // writeGuide returns the message before it paints anything.
            if (!name.startsWith(QLatin1String("shot:")) || !shots.contains(name.mid(5)))
                return QStringLiteral("la guida cita un'immagine che non esiste: ") + name;
            const QImage& shot = shots[name.mid(5)];
            // Dividing by the device pixel ratio gives the size the picture has on screen. A
            // 1600-pixel shot at ratio 2 is 800 wide and is placed at 624, which fits the roughly
            // 642 units of the text width. One that is naturally 1000 wide would come to 780 and
            // is held to the text width.
            const qreal natural = shot.width() / shot.devicePixelRatio();
            const qreal widest = page.body.width() / page.px96;
            image.setWidth(qMin(natural * 0.78, widest));
            // The height follows from the width already limited above, so the proportions hold in
            // both cases.
            image.setHeight(image.width() * shot.height() / shot.width());
            QList<QTextFragment> parts;
            for (auto it = block.begin(); !it.atEnd(); ++it)
                parts << it.fragment();
            for (const QTextFragment& f : parts) {
                QTextCursor part(&doc);
                part.setPosition(f.position());
                part.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
                if (f.charFormat().isImageFormat()) {
                    part.setCharFormat(image);
                } else { // the caption
                    QTextCharFormat caption;
                    caption.setFontPointSize(9);
                    caption.setForeground(QColor(0x40, 0x40, 0x40));
                    // Merging changes only the size and colour, so the caption keeps the italic it
                    // was written with. Setting the whole format would drop it.
                    part.mergeCharFormat(caption);
                }
            }
            // Picture and caption stay together on one page.
            bf.setNonBreakableLines(true);
            bf.setAlignment(Qt::AlignHCenter);
            bf.setTopMargin(8);
            bf.setBottomMargin(12);
            cursor.setBlockFormat(bf);
        } else {
            // Plain paragraphs get the wider gap and list items a narrow one, while a table cell's
            // paragraph keeps the margin it has, as the cell padding already gives it space.
            if (!block.textList() && !cursor.currentTable())
                bf.setBottomMargin(7);
            else if (block.textList())
                bf.setBottomMargin(3);
            bf.setLineHeight(118, QTextBlockFormat::ProportionalHeight);
            cursor.setBlockFormat(bf);
        }
    }
    // Only tables placed directly in the document are reached; childFrames does not go down into
    // nested frames.
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat tf = table->format();
        tf.setBorder(0.6);
        tf.setBorderBrush(kRuleColour);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderCollapse(true);
        tf.setCellPadding(5);
        tf.setCellSpacing(0);
        tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        tf.setTopMargin(4);
        tf.setBottomMargin(10);
        // A header row is repeated at the top of each page when the table runs over several.
        tf.setHeaderRowCount(1);
        tf.setColumnWidthConstraints(columnWidths(*table));
        table->setFormat(tf);
        for (int c = 0; c < table->columns(); ++c) {
            QTextTableCell cell = table->cellAt(0, c);
            QTextCharFormat head = cell.format();
            head.setBackground(QColor(0xe4, 0xee, 0xf7));
            cell.setFormat(head);
        }
    }
    // Each picture is registered under the same "shot:" name the Markdown uses, which is how the
    // document finds the image when it draws it.
    for (auto it = shots.cbegin(); it != shots.cend(); ++it)
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("shot:") + it.key()), it.value());
    return QString();
}

// The laid-out document is one tall column, cut into pages of the body's height. For index 2 and a
// height of 3000, the strip from 6000 to 9000 is moved up to the top of the page. The clip is set
// after the move, so it is given in document coordinates and keeps the neighbouring pages out.
void drawDocumentPage(QPainter& painter, QTextDocument& doc, int index, const Page& page) {
    painter.save();
    const QRectF clip(0, index * page.body.height(), page.body.width(), page.body.height());
    painter.translate(0, -clip.top());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    // Text without a colour of its own takes this one, so the PDF does not depend on the colours
    // of the palette in use.
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

void drawFooter(QPainter& painter, int number, const Page& page) {
    painter.save();
    painter.setPen(QPen(kRuleColour, page.px96));
    painter.drawLine(QPointF(0, page.footerTop), QPointF(page.body.width(), page.footerTop));
    painter.setFont(bodyFont(8.5));
    painter.setPen(QColor(0x55, 0x55, 0x55));
    const QRectF line(0, page.footerTop + 4 * page.px96, page.body.width(), 20 * page.px96);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, kFooter);
    painter.drawText(line, Qt::AlignRight | Qt::AlignTop, QStringLiteral("Pagina %1").arg(number));
    painter.restore();
}

// Vertical positions are fractions of the page height, so the cover's parts keep their relative
// places if the margins change, while the icon and the text sizes stay fixed.
void drawCover(QPainter& painter, const QRectF& area, qreal px96) {
    painter.save();
    QLinearGradient band(0, 0, 0, area.height() * 0.42);
    band.setColorAt(0, QColor(0x46, 0x82, 0xb4));
    band.setColorAt(1, Qt::white);
    painter.fillRect(QRectF(0, 0, area.width(), area.height() * 0.42), band);
    QSvgRenderer icon(QStringLiteral(":/art/mensoria.svg"));
    const qreal side = 170 * px96;
    icon.render(&painter, QRectF((area.width() - side) / 2, area.height() * 0.16, side, side));

    auto text = [&](qreal top, qreal points, bool bold, const QColor& colour, const QString& s) {
        QFont f = bodyFont(points);
        f.setBold(bold);
        painter.setFont(f);
        painter.setPen(colour);
        // The box is three times the point size in 96-dpi units, more than one line needs: 40
        // points make a line of about 53 units in a box of 120. The text is aligned to the top, so
        // the spare height does not move it.
        painter.drawText(QRectF(0, top, area.width(), points * 3 * px96), Qt::AlignHCenter | Qt::AlignTop, s);
    };
    text(area.height() * 0.45, 40, true, kChapterColour, QStringLiteral("Mensoria"));
    text(area.height() * 0.53, 20, false, kSectionColour, QStringLiteral("Guida all'utilizzo del software"));
    painter.setPen(QPen(kRuleColour, 2 * px96));
    painter.drawLine(QPointF(area.width() * 0.3, area.height() * 0.6),
                     QPointF(area.width() * 0.7, area.height() * 0.6));
    text(area.height() * 0.63, 12, false, QColor(0x40, 0x40, 0x40),
         QStringLiteral("Il libro delle prenotazioni per ristoranti, trattorie e pizzerie"));
    text(area.height() * 0.66, 12, false, QColor(0x40, 0x40, 0x40), QStringLiteral("Versione 1.0"));
    text(area.height() * 0.88, 12, true, QColor(0x8b, 0, 0), Maker::name());
    text(area.height() * 0.91, 10, false, QColor(0x40, 0x40, 0x40), Maker::webSiteShown());
    painter.restore();
}

// The page field holds the zero-based page within the body at first, and the printed page number
// once writeGuide has added the offset.
struct Entry {
    int level;
    QString title;
    int page;
};

// The contents: chapters and sections with their page numbers, in a table without rules.
std::unique_ptr<QTextDocument> contents(const QList<Entry>& entries, QPaintDevice* device, const Page& page) {
    auto doc = std::make_unique<QTextDocument>();
    // The contents are measured for the PDF's resolution, like the body. With screen metrics, both
    // the line breaks and the page count could differ from what is painted.
    doc->documentLayout()->setPaintDevice(device);
    doc->setPageSize(page.body);
    doc->setDocumentMargin(0);
    doc->setDefaultFont(bodyFont(10.5));
    QTextCursor c(doc.get());
    QTextBlockFormat head;
    head.setBottomMargin(16);
    QTextCharFormat headFont;
    headFont.setFont(bodyFont(20));
    headFont.setFontWeight(QFont::Bold);
    headFont.setForeground(kChapterColour);
    c.setBlockFormat(head);
    c.insertText(QStringLiteral("Indice"), headFont);

    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setCellPadding(1.5);
    tf.setCellSpacing(0);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tf.setColumnWidthConstraints(
        {QTextLength(QTextLength::PercentageLength, 92), QTextLength(QTextLength::PercentageLength, 8)});
    QTextTable* table = c.insertTable(int(entries.size()), 2, tf);
    for (int row = 0; row < entries.size(); ++row) {
        const Entry& e = entries[row];
        QTextCharFormat cf;
        cf.setFont(bodyFont(e.level == 1 ? 11 : 10));
        cf.setFontWeight(e.level == 1 ? QFont::Bold : QFont::Normal);
        cf.setForeground(e.level == 1 ? kChapterColour : QColor(0x20, 0x20, 0x20));
        QTextBlockFormat left;
        left.setLeftMargin(e.level == 1 ? 0 : 18);
        left.setTopMargin(e.level == 1 ? 6 : 0);
        // The number's format starts as a copy of the title's so that both have the same top
        // margin and stand on one line. Only the indent and the alignment are changed.
        QTextBlockFormat right = left;
        right.setLeftMargin(0);
        right.setAlignment(Qt::AlignRight);
        QTextCursor title = table->cellAt(row, 0).firstCursorPosition();
        title.setBlockFormat(left);
        title.insertText(e.title, cf);
        QTextCursor number = table->cellAt(row, 1).firstCursorPosition();
        number.setBlockFormat(right);
        number.insertText(QString::number(e.page), cf);
    }
    return doc;
}

} // namespace

// The steps depend on each other: the page measures come from the writer, the styling needs those
// measures, the contents need the styled layout, and painting needs the final contents.
QString writeGuide(const QString& markdown, const QMap<QString, QImage>& shots, const QString& pdfPath) {
    QPdfWriter writer(pdfPath);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 16, 20, 14), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("Mensoria - Guida all'utilizzo del software"));
    writer.setCreator(QStringLiteral("Mensoria"));

    Page page;
    // At 300 dpi this is 300 / 96 = 3.125 device pixels per unit. The footer's 26 units then take
    // 81.25 device pixels from the height, and its rule lies 25 device pixels below the text area.
    page.px96 = writer.resolution() / 96.0;
    const qreal footer = 26 * page.px96;
    page.body = QSizeF(writer.width(), writer.height() - footer);
    page.footerTop = writer.height() - footer + 8 * page.px96;

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setDefaultFont(bodyFont(10.5));
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    doc.setDocumentMargin(0);
    // The page size must be the same page.body that drawDocumentPage steps by. A different height
    // would cut lines in half at the page edges.
    doc.setPageSize(page.body);
    if (const QString problem = style(doc, shots, page); !problem.isEmpty())
        return problem;

    // Where each chapter and section begins, for the contents. The contents' own length does not
    // depend on the numbers, so one trial run gives the offset of the chapters.
    QList<Entry> entries;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level == 1 || level == 2) {
            // The position counts from the top of the whole column, so whole body heights give the
            // page: a heading at 6100 with a height of 3000 is on index 2. Headings of level 3 and
            // deeper are styled but not listed.
            const qreal top = doc.documentLayout()->blockBoundingRect(b).top();
            entries.append({level, b.text(), int(top / page.body.height())});
        }
    }
    const int contentsPages = contents(entries, &writer, page)->pageCount();
    // With two pages of contents the body starts on page 4, so a chapter at index 2 is listed as
    // page 6.
    const int firstBodyPage = 2 + contentsPages; // after the cover and the contents
    for (Entry& e : entries)
        e.page += firstBodyPage;
    // The contents are built again because the trial run held only the indexes within the body.
    auto toc = contents(entries, &writer, page);

    QPainter painter;
    // Starting the painter explicitly lets a file that cannot be written be reported here. It also
    // opens the first page, which is why newPage comes before each later page but not before the
    // cover.
    if (!painter.begin(&writer))
        return QStringLiteral("impossibile scrivere ") + pdfPath;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawCover(painter, QRectF(0, 0, writer.width(), writer.height()), page.px96);
    // The cover counts as page 1 but prints no number. The counter runs on through contents and
    // body, so the first body footer shows 1 + contentsPages + 1, the same value as firstBodyPage.
    int number = 1;
    for (int i = 0; i < toc->pageCount(); ++i) {
        writer.newPage();
        drawDocumentPage(painter, *toc, i, page);
        drawFooter(painter, ++number, page);
    }
    for (int i = 0; i < doc.pageCount(); ++i) {
        writer.newPage();
        drawDocumentPage(painter, doc, i, page);
        drawFooter(painter, ++number, page);
    }
    // Ending the painter completes the PDF, so the result is checked before success is reported.
    if (!painter.end())
        return QStringLiteral("impossibile completare ") + pdfPath;
    return QString();
}
