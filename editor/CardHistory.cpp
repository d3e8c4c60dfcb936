// Storico: what the store remembers of the card on screen.
#include "editor/CardHistory.h"

#include "editor/EditorStore.h"
#include "help/HelpTopics.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "platform/Modal.h"
#include "store/History.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

#include <algorithm>

// The entry's field number is the index into this table, so the captions must keep their order: 3
// gives "Ora", 8 "Cognome e nome" and 16, the last, "Esito". Inserting a caption in the middle
// would mislabel every entry after it.
QString CardHistory::fieldCaption(int field) {
    static const char* const captions[] = {
        "Data arrivo",
        "Ore",
        "Minuti",
        "Ora",
        "Giorni di preavviso",
        "Pasto",
        "Tavoli assegnati",
        "Richieste speciali",
        "Cognome e nome",
        "Telefono",
        "Tot. persone",
        "E-mail",
        "Menu prenotato",
        "Prezzo concordato",
        "Note",
        "Impegno assolto",
        "Esito",
    };
    // A number outside the table, such as -1 or 17, gives an empty caption instead of reading past
    // the end.
    return field >= 0 && field < int(std::size(captions)) ? QString::fromUtf8(captions[field]) : QString();
}

namespace {
// A dash makes an empty side visible: a telephone number typed for the first time reads as going
// from "—" to the number.
QString shown(const QString& value) {
    return value.isEmpty() ? QString::fromUtf8("—") : value;
}
} // namespace

// Builds the controls first, then reads the store once and fills them, so the window shows the
// history as it was on opening. The store may be null. The controls are children of the window and
// go with it.
TfrmStorico::TfrmStorico(QWidget* owner, EditorStore* store, int position, const std::optional<TScheda>& card)
    : ModalForm(owner, Placement::Owner) {
    setWindowTitle(QStringLiteral("Storico della scheda"));
    resize(720, 420);
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("lblCreata"));
    caption->setGeometry(20, 14, 680, 22);
    caption->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    caption->setStyleSheet(QStringLiteral("color: #1b365d;"));
    auto* list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("lstStorico"));
    list->setAccessibleName(QStringLiteral("Storico della scheda"));
    list->setGeometry(20, 42, 680, 320);
    list->setRootIsDecorated(false);
    list->setFont(Look::font(QStringLiteral("Verdana"), 11, false));
    list->setHeaderLabels(
        {QStringLiteral("Quando"), QStringLiteral("Campo"), QStringLiteral("Prima"), QStringLiteral("Dopo")});
    // The first three columns take 470 of the 680 pixels; the last one, Dopo, stretches over what
    // is left.
    list->header()->resizeSection(0, 130);
    list->header()->resizeSection(1, 150);
    list->header()->resizeSection(2, 190);
    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setObjectName(QStringLiteral("btnChiudi"));
    close->setGeometry(594, 374, 106, 32);
    close->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    Look::styleButton(close);
    Keyboard::bind(close, QKeySequence(Qt::Key_Escape));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { ShowHelp(this, HelpTopic::Archivio); });

    // From here on a null readable stands for both cases, no store at all and one that cannot be
    // read.
    Store* readable = store ? store->forReading() : nullptr;
    std::vector<History::Entry> entries;
    std::optional<QDateTime> created;
    // The card goes along with the position in both reads. For a new card, at position 0, nothing
    // is read and the list stays empty.
    if (readable && position > 0 && card) {
        try {
            entries = History::of(readable->db(), position, *card);
            created = History::createdOf(readable->db(), position, *card);
        } catch (const StoreError&) {
            // A failed read is treated like a missing store: the caption says so, and the notice
            // about unrecorded changes is left out.
            readable = nullptr;
        }
    }
    const QString format = QStringLiteral("dd/MM/yyyy HH:mm");
    // The order of these tests matters. A new card is told it is not yet in the archive even when
    // the store cannot be read, and the last text is reached only when the store gave no creation
    // date.
    if (!readable && position > 0)
        caption->setText(QStringLiteral("Lo storico non è disponibile: il file %1 non si può leggere.")
                             .arg(QString::fromLatin1(Store::FileName)));
    else if (position == 0)
        caption->setText(QStringLiteral("La scheda non è ancora in archivio."));
    else if (created)
        caption->setText(QStringLiteral("Scheda creata il %1.").arg(created->toString(format)));
    else
        caption->setText(QStringLiteral("Scheda creata prima che il programma ne registrasse la data."));
    // Readable but not writable: what is saved now leaves no line here, and the window says so.
    if (readable && store && !store->writable()) {
        auto* notice = new QLabel(QStringLiteral("Le modifiche salvate ora non si registrano nello storico: %1.")
                                      .arg(store->cannotWriteReason()),
                                  this);
        notice->setObjectName(QStringLiteral("lblNonRegistrate"));
        // Ends at 580, short of the Chiudi button at 594; the reason can be long, so the text
        // wraps within the 46 pixels.
        notice->setGeometry(20, 366, 560, 46);
        notice->setWordWrap(true);
        notice->setFont(Look::font(QStringLiteral("Verdana"), 10, false));
        notice->setStyleSheet(QStringLiteral("color: #8b1a1a;"));
    }
    // A new time is kept as its hour, its minutes and the time they make: the time alone is shown.
    const auto sameSaveHasTime = [&](const History::Entry& e) {
        return std::any_of(entries.begin(), entries.end(), [&](const History::Entry& other) {
            return other.when == e.when && other.field == int(Campo::Ora);
        });
    };
    // An hour or minutes entry with no time entry beside it is still listed, so the change is not
    // lost. Rows keep the order the store gave, and each belongs to the list it is built on.
    for (const History::Entry& e : entries)
        if ((e.field != int(Campo::OreApp) && e.field != int(Campo::MinutiApp)) || !sameSaveHasTime(e))
            new QTreeWidgetItem(
                list, {e.when.toString(format), CardHistory::fieldCaption(e.field), shown(e.from), shown(e.to)});
    setTabOrder(list, close);
    fixFrame();
}

void TfrmStorico::paintEvent(QPaintEvent*) {
    Look::paintVerticalGradient(this, Look::steelBlue(), Qt::white);
}

// The window lives only for this call, so each opening reads the store again. Its result is
// dropped: the window changes nothing the caller needs to know about.
void CardHistory::show(QWidget* owner, EditorStore* store, int position, const std::optional<TScheda>& card) {
    TfrmStorico window(owner, store, position, card);
    Modal::exec(&window);
}
