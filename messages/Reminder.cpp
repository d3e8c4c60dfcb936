#include "messages/Reminder.h"

#include "archive/TScheda.h"
#include "archive/Text.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace Reminder {

namespace {
// Open and Close are the square brackets and carry no text. parse() yields them in matched pairs
// that never nest, so the next Close after an Open is always its own.
enum class Kind { Text, Placeholder, Open, Close };
struct Token {
    Kind kind;
    QString text; // the words, or the placeholder's name as written
};

enum class Fault { None, UnclosedBrace, StrayBrace, UnclosedBracket, StrayBracket, NestedBracket };

struct Parsed {
    std::vector<Token> tokens;
    Fault fault = Fault::None;
};

// Splits the text into words, placeholders and brackets. A fault is noted and the rest still read,
// a lone brace or bracket being dropped, so that fill() can work on whatever it is given.
Parsed parse(QStringView text) {
    Parsed parsed;
    QString words;
    const auto flush = [&] {
        if (!words.isEmpty())
            parsed.tokens.push_back({Kind::Text, words});
        words.clear();
    };
    const auto fault = [&](Fault f) {
        if (parsed.fault == Fault::None)
            parsed.fault = f;
    };
    int depth = 0;
    // Where the next brace of each kind is, looked for again only once passed: a search from every
    // "{" would read a text full of them once per brace.
    qsizetype close = -1;
    qsizetype reopen = -1;
    const auto next = [&](qsizetype& at, QChar brace, qsizetype from) {
        if (at < from) {
            at = text.indexOf(brace, from);
            if (at < 0)
                at = text.size();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('{')) {
            next(close, QLatin1Char('}'), i + 1);
            next(reopen, QLatin1Char('{'), i + 1);
            if (close == text.size() || reopen < close) {
                fault(Fault::UnclosedBrace);
                continue;
            }
            flush();
            parsed.tokens.push_back({Kind::Placeholder, text.mid(i + 1, close - i - 1).toString()});
            i = close;
        } else if (c == QLatin1Char('}')) {
            fault(Fault::StrayBrace);
        } else if (c == QLatin1Char('[')) {
            if (depth > 0) {
                fault(Fault::NestedBracket);
                continue;
            }
            flush();
            parsed.tokens.push_back({Kind::Open, {}});
            ++depth;
        } else if (c == QLatin1Char(']')) {
            if (depth == 0) {
                fault(Fault::StrayBracket);
                continue;
            }
            flush();
            parsed.tokens.push_back({Kind::Close, {}});
            --depth;
        } else {
            words += c;
        }
    }
    flush();
    if (depth > 0) {
        fault(Fault::UnclosedBracket);
        parsed.tokens.push_back({Kind::Close, {}});
    }
    return parsed;
}

// Finds the field a placeholder stands for, so "{ Nome }" and "{nome}" are the same; null means
// the name is unknown. The pointer leads into v and lasts no longer than v does.
const QString* valueOf(const QString& name, const Values& v) {
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("nome"))
        return &v.name;
    if (key == QLatin1String("data"))
        return &v.date;
    if (key == QLatin1String("ora"))
        return &v.time;
    if (key == QLatin1String("persone"))
        return &v.persons;
    if (key == QLatin1String("ristorante"))
        return &v.restaurant;
    if (key == QLatin1String("telefono"))
        return &v.telephone;
    return nullptr;
}

// An unknown name counts as empty. When this returns false valueOf() can't be null, and
// fillParsed() relies on that to use the pointer without a check.
bool isEmpty(const QString& name, const Values& v) {
    const QString* value = valueOf(name, v);
    return value == nullptr || value->trimmed().isEmpty();
}

// Words that only lead to what follows them, and the short forms that end in a full stop without
// ending a sentence.
bool isLinking(QStringView word) {
    static const QStringList words = {
        QStringLiteral("da"),     QStringLiteral("dal"),   QStringLiteral("di"),     QStringLiteral("del"),
        QStringLiteral("dello"),  QStringLiteral("della"), QStringLiteral("presso"), QStringLiteral("il"),
        QStringLiteral("lo"),     QStringLiteral("la"),    QStringLiteral("l'"),     QStringLiteral("al"),
        QStringLiteral("allo"),   QStringLiteral("alla"),  QStringLiteral("a"),      QStringLiteral("ad"),
        QStringLiteral("in"),     QStringLiteral("con"),   QStringLiteral("per"),    QStringLiteral("su"),
        QStringLiteral("tel"),    QStringLiteral("tel."),  QStringLiteral("tel:"),   QStringLiteral("telefono"),
        QStringLiteral("numero"), QStringLiteral("n."),    QStringLiteral("cell."),  QStringLiteral("ristorante")};
    // None is longer than this: a long word is told at once, however long it is.
    constexpr qsizetype longest = 10;
    return word.size() <= longest && words.contains(word.toString().toLower());
}

bool isJoining(QStringView word) {
    if (word.size() > 6)
        return false;
    const QString w = word.toString().toLower();
    return w == QLatin1String("o") || w == QLatin1String("oppure") || w == QLatin1String("e") ||
           w == QLatin1String("ed");
}

bool endsClause(QStringView word) {
    if (word.isEmpty())
        return false;
    const QChar last = word.back();
    if (last == QLatin1Char('.'))
        return !isLinking(word); // "tel." leads on
    return last == QLatin1Char(',') || last == QLatin1Char(';') || last == QLatin1Char(':') ||
           last == QLatin1Char('!') || last == QLatin1Char('?');
}

// The message as it is built. An empty placeholder takes away the words before it that only lead to
// it, never words from before the last value put in; the words since that value are kept with what
// each of them is, so that every word is read once and not again at each empty placeholder.
class Message {
public:
    const QString& text() const { return m_out; }

    void addText(const QString& text) {
        size_t touched = m_words.size();
        for (const QChar c : text) {
            if (c.isSpace()) {
                if (c == QLatin1Char('\n'))
                    m_lineAfter = true;
            } else if (!m_words.empty() && m_words.back().end == m_out.size()) {
                ++m_words.back().end;
                touched = std::min(touched, m_words.size() - 1);
            } else {
                m_words.push_back({m_out.size(), m_out.size() + 1, m_lineAfter});
                m_lineAfter = false;
            }
            m_out += c;
        }
        for (size_t k = touched; k < m_words.size(); ++k)
            describe(k);
    }

    void addValue(const QString& value) {
        m_out += value;
        m_words.clear();
        m_lineAfter = false;
    }

    // Where the words that only lead to an empty placeholder begin:
    // - the whole line, when the clause runs back to its start;
    // - from "o", "oppure", "e" or "ed" when one of the three words before the placeholder is one;
    // - otherwise the linking words just before it.
    void dropLead() {
        if (m_lineAfter || m_words.empty() || m_words.back().endsClause)
            return;
        const size_t last = m_words.size() - 1;
        const size_t first = m_words[last].clauseStart;
        qsizetype cut = m_out.size();
        if (m_words[last].clauseBeginsLine) {
            cut = m_words[first].start;
        } else {
            bool joined = false;
            for (size_t k = last; k + 3 > last && k >= first && !joined; --k) {
                if (m_words[k].joining) {
                    cut = m_words[k].start;
                    joined = true;
                }
                if (k == 0)
                    break;
            }
            for (size_t k = last; !joined && k >= first && m_words[k].linking; --k) {
                cut = m_words[k].start;
                if (k == 0)
                    break;
            }
        }
        if (cut == m_out.size())
            return;
        while (!m_words.empty() && m_words.back().start >= cut) {
            m_lineAfter = m_words.back().lineBefore;
            m_words.pop_back();
        }
        m_out.truncate(cut);
    }

private:
    struct Word {
        qsizetype start;
        qsizetype end;
        bool lineBefore; // the blanks before it hold a line break
        bool endsClause = false;
        bool linking = false;
        bool joining = false;
        size_t clauseStart = 0; // the first word of its clause since the last value
        bool clauseBeginsLine = false;
    };

    void describe(size_t k) {
        Word& w = m_words[k];
        const QStringView word = QStringView(m_out).mid(w.start, w.end - w.start);
        w.endsClause = endsClause(word);
        w.linking = isLinking(word);
        w.joining = isJoining(word);
        if (w.lineBefore || k == 0 || m_words[k - 1].endsClause) {
            w.clauseStart = k;
            w.clauseBeginsLine = w.lineBefore;
        } else {
            w.clauseStart = m_words[k - 1].clauseStart;
            w.clauseBeginsLine = m_words[k - 1].clauseBeginsLine;
        }
    }

    QString m_out;
    std::vector<Word> m_words;
    bool m_lineAfter = false; // the blanks after the last word hold a line break
};

// Double blanks, blanks before punctuation and at the ends of lines go.
QString tidy(const QString& text) {
    // Works on the finished message, so the values put in are tidied as well: two blanks inside a
    // customer's name become one.
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const bool punctuation = c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char(';') ||
                                 c == QLatin1Char(':') || c == QLatin1Char('!') || c == QLatin1Char('?');
        if (c == QLatin1Char(' ') &&
            (out.isEmpty() || out.back() == QLatin1Char(' ') || out.back() == QLatin1Char('\n')))
            continue;
        // Removing one blank is enough, because the test above never lets two in a row into out.
        if ((punctuation || c == QLatin1Char('\n')) && out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        out += c;
    }
    // A clause left with nothing in it (", ," or ",.") keeps only its last mark.
    for (const auto& [from, to] : {std::pair{", ,", ","}, {",.", "."}, {", .", "."}, {",,", ","}})
        out.replace(QLatin1String(from), QLatin1String(to));
    // A text of blanks alone comes out empty, which is what problem() tests for.
    return out.trimmed();
}

// Where the word "domani" that ends the text token at i begins, when {data} follows it and the booking
// is for another day than the one after the sending; -1 otherwise.
qsizetype tomorrowBefore(const std::vector<Token>& tokens, size_t i, const Values& values) {
    if (values.day.isEmpty() || i + 1 >= tokens.size() || tokens[i + 1].kind != Kind::Placeholder ||
        valueOf(tokens[i + 1].text, values) != &values.date)
        return -1;
    const QString& text = tokens[i].text;
    const QLatin1String word("domani ");
    const qsizetype at = text.size() - word.size();
    if (at < 0 || !QStringView(text).mid(at).startsWith(word, Qt::CaseInsensitive) ||
        (at > 0 && !text[at - 1].isSpace()))
        return -1;
    return at;
}

QString capitalised(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString fillParsed(const Parsed& parsed, const Values& values) {
    Message out;
    const auto& tokens = parsed.tokens;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        switch (token.kind) {
        case Kind::Text:
            if (const qsizetype at = tomorrowBefore(tokens, i, values); at >= 0) {
                out.addText(token.text.left(at));
                out.addValue(at < token.text.size() && token.text[at].isUpper() ? capitalised(values.day)
                                                                                 : values.day);
                ++i; // the date is in the day's words
            } else {
                out.addText(token.text);
            }
            break;
        case Kind::Placeholder:
            if (isEmpty(token.text, values))
                out.dropLead();
            else
                out.addValue(valueOf(token.text, values)->trimmed());
            break;
        case Kind::Open: {
            // The part is left out whole when any of its placeholders is empty.
            size_t close = i + 1;
            bool keep = true;
            for (; close < tokens.size() && tokens[close].kind != Kind::Close; ++close)
                if (tokens[close].kind == Kind::Placeholder && isEmpty(tokens[close].text, values))
                    keep = false;
            if (!keep)
                i = close;
            break;
        }
        case Kind::Close:
            break;
        }
    }
    return tidy(out.text());
}

// Shown in the messages of problem(). It is written by hand, so a name added to valueOf() must be
// added here too.
QString placeholderList() {
    return QStringLiteral("{nome}, {data}, {ora}, {persone}, {ristorante} e {telefono}");
}
} // namespace

// Has no square brackets and relies on leadStart() when the settings are empty: without a
// restaurant "da" goes, without a telephone "o chiami il" goes.
QString defaultText() {
    return QString::fromUtf8("Gentile {nome}, le ricordiamo la prenotazione da {ristorante} per {persone} persone "
                             "domani {data} alle {ora}. Per disdire risponda a questo messaggio o chiami il "
                             "{telefono}.");
}

QString problem(QStringView text, const QString& restaurant, const QString& telephone) {
    return problem(text, restaurant, telephone, QStringLiteral("del promemoria"), defaultText());
}

QString problem(QStringView text, const QString& restaurant, const QString& telephone, const QString& of,
                const QString& example) {
    const Parsed parsed = parse(text);
    switch (parsed.fault) {
    case Fault::None:
        break;
    case Fault::UnclosedBrace:
        return QStringLiteral("Nel testo %1 una parentesi graffa { è aperta e non chiusa: i segnaposto "
                              "si scrivono così: %2.")
            .arg(of, placeholderList());
    case Fault::StrayBrace:
        return QStringLiteral("Nel testo %1 c'è una parentesi graffa } senza la sua { di apertura: i "
                              "segnaposto si scrivono così: %2.")
            .arg(of, placeholderList());
    case Fault::UnclosedBracket:
        return QStringLiteral("Nel testo %1 una parentesi quadra [ è aperta e non chiusa: chiudete la "
                              "parte facoltativa con ].")
            .arg(of);
    case Fault::StrayBracket:
        return QStringLiteral("Nel testo %1 c'è una parentesi quadra ] senza la sua [ di apertura.").arg(of);
    case Fault::NestedBracket:
        return QStringLiteral("Nel testo %1 una parte fra parentesi quadre ne contiene un'altra: le "
                              "parti facoltative non si possono annidare.")
            .arg(of);
    }
    const Values none;
    for (const Token& token : parsed.tokens)
        if (token.kind == Kind::Placeholder && !valueOf(token.text, none))
            return QStringLiteral("Il segnaposto {%1} del testo %2 non esiste: si possono usare %3.")
                .arg(token.text, of, placeholderList());
    // An ordinary booking, with the restaurant's details as they are about to be saved.
    const Values sample{QStringLiteral("Rossi Mario"),
                        QStringLiteral("18/12/2026"),
                        QStringLiteral("20:30"),
                        QStringLiteral("4"),
                        restaurant,
                        telephone};
    if (fillParsed(parsed, sample).isEmpty())
        return QStringLiteral("Il testo %1 resterebbe vuoto: scrivete il messaggio da mandare ai clienti "
                              "(per esempio quello proposto: %2).")
            .arg(of, example);
    return {};
}

// The fault parse() may have noted is ignored here: a message is made from whatever tokens could
// be read.
QString fill(QStringView text, const Values& values) {
    return fillParsed(parse(text), values);
}

QString dayAsRead(QDate day, QDate sent) {
    static const char* const weekdays[] = {"lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato", "domenica"};
    if (!day.isValid() || !sent.isValid() || day == sent.addDays(1))
        return {};
    if (day == sent)
        return QStringLiteral("oggi");
    const bool far = qAbs(sent.daysTo(day)) >= 180;
    return QString::fromUtf8(weekdays[day.dayOfWeek() - 1]) + QLatin1Char(' ') +
           day.toString(far ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM"));
}

Values valuesOf(const TScheda& card, const QString& restaurant, const QString& telephone) {
    Values v;
    v.name = Trimmed(card.get(Campo::Contatto));
    v.date = Trimmed(card.get(Campo::Data));
    // The card holds hour and minutes apart: "20" and "30" become "20:30".
    v.time = Trimmed(card.get(Campo::OreApp)) + QLatin1Char(':') + Trimmed(card.get(Campo::MinutiApp));
    v.persons = Trimmed(card.get(Campo::Cel));
    v.restaurant = restaurant.trimmed();
    v.telephone = telephone.trimmed();
    return v;
}

} // namespace Reminder
