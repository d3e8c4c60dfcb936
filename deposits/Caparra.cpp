// The deposit of one booking.
#include "deposits/Caparra.h"

#include "archive/Text.h"
#include "deposits/DepositMark.h"
#include "editor/GuestLanguage.h"
#include "help/OpenURL.h"
#include "messages/DepositRequest.h"
#include "messages/GuestMessages.h"
#include "messages/Mailto.h"
#include "messages/WhatsApp.h"
#include "platform/AppEnv.h"
#include "platform/CalendarLook.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
using Deposits::State;

// Runs the modal window for one booking's deposit, from which its state can be changed or a
// request sent to the customer. The constructor fills the fields from its own copies of the
// standing and settings, and stateChosen then enables those that suit the chosen state. Registra
// and the two request buttons take separate paths that end alike: Deposits::apply works out the
// next deposit from m_loaded, and DepositMark::write gets both the loaded and the next one.
// m_written is set only after a write succeeds, and the caller reads it once the window has
// closed.
QString moment(const QDateTime& when) {
    return QStringLiteral("%1 alle %2").arg(when.toString(QStringLiteral("dd/MM/yyyy")),
                                            when.toString(QStringLiteral("HH:mm")));
}

// The sum the window starts from: the one asked or paid, else the one the rules ask.
Amount startingAmount(const DepositChase::Standing& s) {
    // A zero sum on the recorded deposit counts as no sum, so the rules' one is tried next.
    if (!s.deposit.amount.isZero())
        return s.deposit.amount;
    // The rules may ask a deposit without a sum, as when it goes by person and the card gives no
    // number of persons. The result is then zero, which the constructor shows as an empty field.
    return s.due.amount.value_or(Amount());
}

// Richiesta is included so that a request can be sent again, and NonRichiesta so that an earlier
// decision not to ask can be reversed. Any other state, Pagata among them, keeps both request
// buttons disabled.
bool mayAsk(State s) {
    return s == State::DaRichiedere || s == State::Richiesta || s == State::NonRichiesta;
}
} // namespace

QString TfrmCaparra::rulesText(const DepositChase::Standing& s, const Deposits::Rules& rules) {
    if (!s.due.due)
        return QStringLiteral("Le regole non chiedono una caparra per questa prenotazione: si può chiederla comunque.");
    QString text;
    // Three wordings: no sum known, a sum made up from the persons, and a plain sum. With 20 € a
    // person and 8 persons the due sum is 160 €, which differs from the rule's, so both are shown.
    // With one person the two are equal and the plain wording is used, as it is for a rule that
    // does not go by person.
    if (!s.due.amount)
        text = QStringLiteral("Le regole chiedono una caparra di %1 a persona, ma la scheda non dice quante persone: "
                              "indicate la somma.")
                   .arg(rules.amount.text());
    else if (rules.per == Deposits::Per::Person && *s.due.amount != rules.amount)
        text = QStringLiteral("Le regole chiedono una caparra di %1 (%2 a persona)")
                   .arg(s.due.amount->text(), rules.amount.text());
    else
        text = QStringLiteral("Le regole chiedono una caparra di %1").arg(s.due.amount->text());
    // The wording without a sum already ends in a full stop, so the deadline and the closing stop
    // are added only to the two that have one.
    if (s.due.amount) {
        // Without a valid deadline there is no moment to name, so the rule is told in hours: a
        // deadlineHours of 48 gives "entro 48 ore dalla prenotazione."
        if (s.due.deadline.isValid())
            text += QStringLiteral(" entro il %1.").arg(moment(s.due.deadline));
        else
            text += QStringLiteral(" entro %1 ore dalla prenotazione.").arg(rules.deadlineHours);
    }
    // Every wording has its full stop by now, hence the leading blank of this separate sentence.
    if (s.overdue)
        text += QStringLiteral(" La scadenza è passata.");
    return text;
}

// The standing and settings are copied, so the window does not depend on the caller's list while
// it is open. m_loaded starts as the deposit shown and is the base for every change made here.
TfrmCaparra::TfrmCaparra(QWidget* owner, const DepositChase::Standing& standing, const Settings::All& settings)
    : ModalForm(owner, Placement::Owner), m_standing(standing), m_settings(settings), m_loaded(standing.deposit) {
    setObjectName(QStringLiteral("frmCaparra"));
    setWindowTitle(QStringLiteral("Caparra"));
    resize(660, 290);
    const QFont plain = Look::font(QStringLiteral("Verdana"), 11);
    const QFont bold = Look::font(QStringLiteral("Verdana"), 11, true);
    // The field must exist before its caption is made, because the label takes it as its buddy.
    const auto caption = [&](const QString& text, QRect where, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setGeometry(where);
        l->setFont(bold);
        l->setStyleSheet(QStringLiteral("color: #1b365d;"));
        l->setBuddy(buddy);
    };
    const TScheda& card = standing.card;
    // The five values go in through one arg call, which replaces all the places in a single pass:
    // a "%2" inside a customer's name stays as text and is not filled in by the next value.
    auto* title = new QLabel(QStringLiteral("Caparra di %1 per il %2 alle %3:%4 (%5 persone)")
                                 .arg(Trimmed(card.get(Campo::Contatto)), Trimmed(card.get(Campo::Data)),
                                      Trimmed(card.get(Campo::OreApp)), Trimmed(card.get(Campo::MinutiApp)),
                                      Trimmed(card.get(Campo::Cel))),
                             this);
    title->setObjectName(QStringLiteral("lblCaparraTitolo"));
    title->setGeometry(20, 14, 620, 22);
    title->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    title->setStyleSheet(QStringLiteral("color: #1b365d;"));
    auto* rules = new QLabel(rulesText(standing, settings.deposits), this);
    rules->setObjectName(QStringLiteral("lblRegoleCaparra"));
    rules->setGeometry(20, 40, 620, 44);
    rules->setWordWrap(true);
    rules->setFont(plain);
    rules->setAccessibleName(rules->text());

    m_state = new QComboBox(this);
    m_state->setObjectName(QStringLiteral("cboStatoCaparra"));
    m_state->setGeometry(110, 96, 200, 30);
    m_state->setFont(plain);
    // The present state goes first so that the box opens on it, since the first item added becomes
    // the current one. It is skipped in the loop below in case allowedFrom lists it too, which
    // would show it twice.
    std::vector<State> states{m_loaded.state};
    for (State s : Deposits::allowedFrom(m_loaded.state))
        if (s != m_loaded.state)
            states.push_back(s);
    // The state travels as the item's data, and stateChosen and btnRegistraClick read it from
    // there. Labels and order can change without touching them.
    for (State s : states)
        m_state->addItem(Deposits::stateLabel(s), int(s));
    caption(QStringLiteral("Stato:"), {20, 96, 86, 30}, m_state);
    m_day = new QDateEdit(this);
    m_day->setObjectName(QStringLiteral("txtGiornoCaparra"));
    m_day->setGeometry(440, 96, 200, 30);
    m_day->setFont(plain);
    m_day->setCalendarPopup(true);
    m_day->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    CalendarLook::apply(m_day->calendarWidget(), plain);
    // The day proposed is today, whatever day the loaded deposit may carry.
    m_day->setDate(DepositMark::now().date());
    caption(QStringLiteral("Il giorno:"), {330, 96, 106, 30}, m_day);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("txtSommaCaparra"));
    m_amount->setGeometry(110, 136, 120, 30);
    m_amount->setFont(plain);
    m_amount->setAlignment(Qt::AlignRight);
    m_amount->setMaxLength(12);
    const Amount start = startingAmount(standing);
    // The currency sign is taken off so that the field holds only the number: "160 €" becomes
    // "160". A zero sum leaves the field empty, to be filled in by hand.
    m_amount->setText(start.isZero() ? QString() : start.text().remove(QStringLiteral(" €")));
    caption(QStringLiteral("Somma:"), {20, 136, 86, 30}, m_amount);
    m_reason = new QLineEdit(m_loaded.reason, this);
    m_reason->setObjectName(QStringLiteral("txtMotivoCaparra"));
    m_reason->setGeometry(330 + 110, 136, 200, 30);
    m_reason->setFont(plain);
    m_reason->setMaxLength(200);
    m_reason->setPlaceholderText(QStringLiteral("cliente abituale, …"));
    caption(QStringLiteral("Perché no:"), {330, 136, 106, 30}, m_reason);

    m_whatsApp = new QPushButton(QStringLiteral("Richiedi caparra con WhatsApp"), this);
    m_whatsApp->setObjectName(QStringLiteral("btnRichiediWhatsApp"));
    m_whatsApp->setGeometry(20, 186, 300, 34);
    m_email = new QPushButton(QStringLiteral("Richiedi caparra per e-mail"), this);
    m_email->setObjectName(QStringLiteral("btnRichiediEmail"));
    m_email->setGeometry(340, 186, 300, 34);
    auto* save = new QPushButton(QStringLiteral("Registra"), this);
    save->setObjectName(QStringLiteral("btnRegistra"));
    save->setGeometry(420, 240, 106, 34);
    auto* cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("btnAnnulla"));
    cancel->setGeometry(534, 240, 106, 34);
    const std::pair<QPushButton*, QString> hints[] = {
        {m_whatsApp, QStringLiteral("Mostra la richiesta della caparra e apre la chat WhatsApp del cliente con il "
                                    "messaggio pronto; la caparra risulta richiesta oggi.")},
        {m_email, QStringLiteral("Mostra la richiesta della caparra e prepara il messaggio di posta al cliente; la "
                                 "caparra risulta richiesta oggi.")},
        {save, QStringLiteral("Registra lo stato scelto della caparra.")},
        {cancel, QStringLiteral("Chiude senza registrare nulla.")}};
    // One text serves as tooltip, status tip and accessible description, so the three cannot drift
    // apart.
    for (const auto& [b, hint] : hints) {
        b->setFont(bold);
        Look::styleButton(b);
        b->setToolTip(hint);
        b->setStatusTip(hint);
        b->setAccessibleDescription(hint);
    }
    m_state->setAccessibleName(QStringLiteral("Stato della caparra"));
    m_day->setAccessibleName(QStringLiteral("Giorno della caparra"));
    m_amount->setAccessibleName(QStringLiteral("Somma della caparra"));
    m_reason->setAccessibleName(QStringLiteral("Perché la caparra non si chiede"));
    // As the default button, Registra is pressed by Enter from the text fields; Escape is tied to
    // Annulla, which rejects.
    save->setDefault(true);
    Keyboard::bind(cancel, QKeySequence(Qt::Key_Escape));
    connect(save, &QPushButton::clicked, this, &TfrmCaparra::btnRegistraClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_whatsApp, &QPushButton::clicked, this, &TfrmCaparra::btnRichiediWhatsAppClick);
    connect(m_email, &QPushButton::clicked, this, &TfrmCaparra::btnRichiediEmailClick);
    // Connected only now because adding the first item already changes the current index: an
    // earlier connection would have run stateChosen before the day, sum and reason fields were
    // created.
    connect(m_state, &QComboBox::currentIndexChanged, this, &TfrmCaparra::stateChosen);
    // Each call places its second widget right after its first, so the pairs have to stay in this
    // order to form one chain.
    setTabOrder(m_state, m_day);
    setTabOrder(m_day, m_amount);
    setTabOrder(m_amount, m_reason);
    setTabOrder(m_reason, m_whatsApp);
    setTabOrder(m_whatsApp, m_email);
    setTabOrder(m_email, save);
    setTabOrder(save, cancel);
    // The index change of the first item went by before the connection was made, so the starting
    // state has to be applied by hand.
    stateChosen();
    fixFrame();
}

void TfrmCaparra::paintEvent(QPaintEvent*) {
    Look::paintVerticalGradient(this, Look::steelBlue(), Qt::white);
}

// Each state asks for what it needs: a day for a request or a payment, a sum for them, a reason for
// one not asked.
void TfrmCaparra::stateChosen() {
    const State s = State(m_state->currentData().toInt());
    m_day->setEnabled(s == State::Richiesta || s == State::Pagata);
    m_amount->setEnabled(s == State::Richiesta || s == State::Pagata);
    m_reason->setEnabled(s == State::NonRichiesta);
    // The request buttons follow the loaded state, not the one chosen in the box, because request
    // always starts from m_loaded. Choosing Pagata without registering it leaves them as they
    // were.
    const bool ask = mayAsk(m_loaded.state);
    m_whatsApp->setEnabled(ask);
    m_email->setEnabled(ask);
}

// Returns a sum only when it parses and is not zero. Otherwise the user has already been warned
// and the text selected for retyping, so callers just stop and leave the window open.
std::optional<Amount> TfrmCaparra::amountTyped() {
    QString why;
    const auto amount = Amount::parse(m_amount->text().trimmed(), &why);
    if (!amount || amount->isZero()) {
        // Two failures meet here: a parsed sum of zero has no message of its own and gets the
        // fixed one, while text that does not parse is explained by what parse put in why.
        Dialogs::warning(this, amount ? QStringLiteral("Indicate la somma della caparra.") : why);
        m_amount->setFocus();
        m_amount->selectAll();
        return std::nullopt;
    }
    return amount;
}

// Checks first and writes last: a missing sum or a change that apply refuses returns with the
// window still open, and nothing reaches the store until both have passed.
void TfrmCaparra::btnRegistraClick() {
    const State to = State(m_state->currentData().toInt());
    if (to == State::DaRichiedere && m_loaded.state == State::DaRichiedere) {
        accept(); // nothing chosen
        return;
    }
    Deposits::Change change;
    change.to = to;
    const QDateTime now = DepositMark::now();
    // The window asks for a day but no time. Today takes the present time; another day is set at
    // noon, so 17/12/2021 chosen on the 18th becomes 17/12/2021 12:00.
    change.when = m_day->date() == now.date() ? now : QDateTime(m_day->date(), QTime(12, 0));
    // For the other states the day field is disabled and its content means nothing, so the present
    // moment replaces it.
    if (to != State::Richiesta && to != State::Pagata)
        change.when = now;
    if (to == State::Richiesta || to == State::Pagata) {
        const auto amount = amountTyped();
        if (!amount)
            return;
        change.amount = *amount;
    }
    change.reason = m_reason->text();
    QString problem;
    const auto next = Deposits::apply(m_loaded, change, &problem);
    if (!next) {
        Dialogs::warning(this, problem);
        return;
    }
    // A choice equal to what is already loaded needs no write; the window closes as accepted, but
    // written() stays false and the caller has no reason to reload.
    if (Deposits::sameChoice(*next, m_loaded)) {
        accept();
        return;
    }
    if (!DepositMark::write(this, m_standing.position, m_standing.card, m_loaded, *next)) {
        reject(); // told already; the line shows the store's
        return;
    }
    m_written = true;
    accept();
}

void TfrmCaparra::btnRichiediWhatsAppClick() {
    request(Channel::WhatsApp);
}

void TfrmCaparra::btnRichiediEmailClick() {
    request(Channel::Email);
}

// The order matters: contact details and sum are checked, the whole message is shown, the outside
// program is opened, and only then is the deposit marked as asked. Stopping at any step before the
// opening leaves the store untouched and this window open.
void TfrmCaparra::request(Channel channel) {
    const TScheda& card = m_standing.card;
    std::optional<QString> number;
    QString email;
    if (channel == Channel::WhatsApp) {
        number = WhatsAppNumber(card.get(Campo::Tel));
        if (!number) {
            Dialogs::warning(this, QStringLiteral("Attenzione: inserire un numero di telefono valido."));
            return;
        }
    } else {
        email = Trimmed(card.get(Campo::Email));
        if (email.isEmpty()) {
            Dialogs::warning(this, QStringLiteral("Per chiedere la caparra per posta elettronica la scheda deve avere "
                                                  "l'indirizzo e-mail del cliente."));
            return;
        }
    }
    const auto amount = amountTyped();
    if (!amount)
        return;
    const Deposits::Rules& rules = m_settings.deposits;
    // The sum typed goes in, not the one the rules ask, so that the message, the payment address
    // and the recorded deposit all speak of the same amount.
    const DepositRequest::Values values =
        DepositRequest::valuesOf(card, rules, m_settings.restaurant.name, m_settings.restaurant.telephone, *amount,
                                 m_standing.due.deadline);
    // In the customer's language when the profile has one (and the restaurant offers it); else as ever.
    const auto language = GuestLanguage::of(AppEnv::dataFolder(), Trimmed(card.get(Campo::Contatto)));
    const QString message = GuestMessages::depositText(values, m_settings, language);
    // The whole message, and the payment address alone and whole, before anything leaves the program.
    QStringList shown{channel == Channel::WhatsApp
                          ? QStringLiteral("Il messaggio da inviare con WhatsApp al %1:").arg(Trimmed(card.get(Campo::Tel)))
                          : QStringLiteral("Il messaggio da inviare per posta elettronica a %1:").arg(email),
                      QString(), message, QString()};
    // The payment address is shown only when the values carry a link, and it is built for the sum
    // typed.
    if (!values.link.isEmpty())
        shown << QStringLiteral("L'indirizzo di pagamento, per intero:") << Deposits::paymentLinkFor(values.link, *amount)
              << QString();
    shown << (channel == Channel::WhatsApp ? QStringLiteral("Aprire WhatsApp con il messaggio pronto da inviare?")
                                           : QStringLiteral("Preparare il messaggio di posta?"));
    // Yes is the default button; any other answer returns before anything is opened or recorded.
    if (Dialogs::show(this, Dialogs::Kind::Confirmation, shown.join(QLatin1Char('\n')),
                      Dialogs::Buttons(Dialogs::Yes) | Dialogs::No, Dialogs::Yes) != Dialogs::Yes)
        return;
    if (channel == Channel::WhatsApp)
        TMisc::Open(WhatsAppAddress(*number, message));
    else
        TMisc::Open(QLatin1Char('"') + MailtoAddress(email, GuestMessages::depositSubject(values, m_settings, language), message) +
                    QLatin1Char('"'));
    // Sent: the deposit is asked from now, for this sum.
    const auto next = Deposits::apply(m_loaded, {State::Richiesta, DepositMark::now(), *amount, {}});
    // The message has been handed over by now, so the window closes whether or not the write
    // succeeds; m_written alone tells the caller which it was.
    if (next && DepositMark::write(this, m_standing.position, m_standing.card, m_loaded, *next))
        m_written = true;
    accept();
}
