// The built program folder holds the user guide, and the guide is the one written in
// resources/guide: every chapter and section heading of the source is in the PDF's text, and the
// pictures of the windows are in it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

class GuidePdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        m_pdf = qEnvironmentVariable("MENSORIA_BUILD") + QStringLiteral("/Mensoria/Guida.pdf");
        m_source =
            QDir::cleanPath(qEnvironmentVariable("TESTDATA") + QStringLiteral("/../../resources/guide/Guida.md"));
        QVERIFY2(QFile::exists(m_pdf), qPrintable(m_pdf));
        QVERIFY2(QFile::exists(m_source), qPrintable(m_source));
    }

    void headingsAreInTheText() {
        QFile source(m_source);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QStringList headings;
        static const QRegularExpression heading(QStringLiteral("^#{1,2} (.+)$"), QRegularExpression::MultilineOption);
        for (const auto& m : heading.globalMatch(QString::fromUtf8(source.readAll())))
            headings << m.captured(1).trimmed();
        QVERIFY(headings.size() >= 10);

        const QString text = run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-enc"), QStringLiteral("UTF-8"), m_pdf, QStringLiteral("-")});
        QVERIFY2(!text.isEmpty(), "pdftotext gave no text");
        // Each heading stands on a line of its own, in the body and in the contents.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& h : headings) {
            const auto count = std::count_if(lines.cbegin(), lines.cend(), [&](const QString& l) {
                return l.trimmed() == h || l.trimmed().startsWith(h + QLatin1Char(' ')) ||
                       l.trimmed().startsWith(h + QLatin1Char('.'));
            });
            QVERIFY2(count >= 2, qPrintable(QStringLiteral("heading missing: ") + h));
        }
        QVERIFY(text.contains(QStringLiteral("Guida all'utilizzo del software")));
    }

    void picturesOfTheWindowsAreIn() {
        QFile source(m_source);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const int referenced = int(QString::fromUtf8(source.readAll()).count(QStringLiteral("](shot:")));
        const QString list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_pdf});
        QVERIFY(!list.isEmpty());
        // Two header lines, then one line per picture drawn on a page.
        const int images = int(list.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
        QVERIFY2(images >= referenced,
                 qPrintable(QStringLiteral("%1 pictures, %2 referenced").arg(images).arg(referenced)));
    }

private:
    QString m_pdf;
    QString m_source;
};

QTEST_MAIN(GuidePdf)
#include "GuidePdf.moc"
