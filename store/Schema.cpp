#include "store/Schema.h"

namespace Schema {

namespace {
// 1: the restaurant's settings. A section's rows count only once the section has been saved (its
// name in saved_sections); before that the program's defaults apply.
const char* const kVersion1 = R"sql(
CREATE TABLE saved_sections (name TEXT PRIMARY KEY) WITHOUT ROWID;
CREATE TABLE restaurant (field TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE rooms (
    id INTEGER PRIMARY KEY,
    position INTEGER NOT NULL,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (name <> ''));
CREATE TABLE dining_tables (
    id INTEGER PRIMARY KEY,
    position INTEGER NOT NULL,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (name <> ''),
    room_id INTEGER REFERENCES rooms(id) ON DELETE SET NULL,
    seats_min INTEGER NOT NULL CHECK (seats_min >= 1),
    seats_max INTEGER NOT NULL CHECK (seats_max >= seats_min),
    in_use INTEGER NOT NULL DEFAULT 1);
CREATE TABLE table_joins (
    table_id INTEGER NOT NULL REFERENCES dining_tables(id) ON DELETE CASCADE,
    other_id INTEGER NOT NULL REFERENCES dining_tables(id) ON DELETE CASCADE,
    PRIMARY KEY (table_id, other_id),
    CHECK (table_id <> other_id)) WITHOUT ROWID;
CREATE TABLE meals (
    id INTEGER PRIMARY KEY,
    position INTEGER NOT NULL,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (name <> ''),
    starts INTEGER NOT NULL CHECK (starts BETWEEN 0 AND 1439),
    ends INTEGER NOT NULL CHECK (ends BETWEEN 0 AND 1439),
    arrivals_per_15 INTEGER CHECK (arrivals_per_15 >= 1));
CREATE TABLE meal_days (
    meal_id INTEGER NOT NULL REFERENCES meals(id) ON DELETE CASCADE,
    weekday INTEGER NOT NULL CHECK (weekday BETWEEN 1 AND 7),
    open INTEGER NOT NULL,
    covers_limit INTEGER CHECK (covers_limit >= 1),
    PRIMARY KEY (meal_id, weekday)) WITHOUT ROWID;
CREATE TABLE closures (
    id INTEGER PRIMARY KEY,
    first_day TEXT NOT NULL,
    last_day TEXT NOT NULL CHECK (last_day >= first_day),
    note TEXT NOT NULL DEFAULT '');
CREATE INDEX closures_by_day ON closures(first_day);
CREATE TABLE durations (
    from_persons INTEGER PRIMARY KEY CHECK (from_persons >= 1),
    minutes INTEGER NOT NULL CHECK (minutes >= 1));
)sql";

// 2: cards. Every row about a card hangs on one of these: the card's position in the archive and a
// check of the card as this program last wrote it. A row whose card no longer matches is set aside
// (kept, never shown).
const char* const kVersion2 = R"sql(
CREATE TABLE cards (
    id INTEGER PRIMARY KEY,
    position INTEGER NOT NULL CHECK (position >= 1),
    card_check INTEGER NOT NULL,
    set_aside INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX cards_in_use ON cards(position) WHERE set_aside = 0;
)sql";

// 3: what happened to each card and what to know about each customer. A card's creation time goes on
// its entry (NULL for cards saved before this version). Its outcome is one row; the customer's key
// and the card's day are kept on no-shows only, so that a customer's no-shows are one indexed look-up;
// the no-shows and cancellations, which every count leaves out, have an index of their own.
// The history is one row per changed field, numbered per card (WITHOUT ROWID: no second index). A
// profile is keyed by the customer's key (CustomerKey::ofName).
const char* const kVersion3 = R"sql(
ALTER TABLE cards ADD COLUMN created INTEGER;
CREATE TABLE outcomes (
    card_id INTEGER PRIMARY KEY REFERENCES cards(id),
    outcome INTEGER NOT NULL CHECK (outcome BETWEEN 1 AND 4),
    reason TEXT NOT NULL DEFAULT '',
    at INTEGER NOT NULL,
    customer BLOB,
    day INTEGER);
CREATE INDEX outcomes_no_shows ON outcomes(customer, day) WHERE customer IS NOT NULL;
CREATE INDEX outcomes_left_out ON outcomes(outcome) WHERE outcome >= 3;
CREATE TABLE history (
    card_id INTEGER NOT NULL REFERENCES cards(id),
    seq INTEGER NOT NULL,
    at INTEGER NOT NULL,
    field INTEGER NOT NULL,
    before TEXT NOT NULL,
    after TEXT NOT NULL,
    PRIMARY KEY (card_id, seq)) WITHOUT ROWID;
CREATE TABLE profiles (
    customer BLOB PRIMARY KEY,
    allergies TEXT NOT NULL DEFAULT '',
    vip INTEGER NOT NULL DEFAULT 0,
    refuse INTEGER NOT NULL DEFAULT 0,
    refuse_note TEXT NOT NULL DEFAULT '',
    note TEXT NOT NULL DEFAULT '') WITHOUT ROWID;
)sql";

// 4: the waiting list. The day as yyyy-MM-dd, arrivals as minutes from midnight; the keys the
// personal-data erase finds a customer's entries by; once the request became a booking, the card.
const char* const kVersion4 = R"sql(
CREATE TABLE waiting_list (
    id INTEGER PRIMARY KEY,
    day TEXT NOT NULL,
    meal TEXT NOT NULL DEFAULT '',
    from_minute INTEGER NOT NULL CHECK (from_minute BETWEEN 0 AND 1439),
    to_minute INTEGER NOT NULL CHECK (to_minute BETWEEN 0 AND 1439 AND to_minute > from_minute),
    persons INTEGER NOT NULL CHECK (persons >= 1),
    name TEXT NOT NULL DEFAULT '',
    telephone TEXT NOT NULL DEFAULT '',
    note TEXT NOT NULL DEFAULT '',
    name_key TEXT NOT NULL DEFAULT '',
    phone_key TEXT NOT NULL DEFAULT '',
    taken_at TEXT NOT NULL,
    closed_at TEXT,
    closed_card INTEGER REFERENCES cards(id));
CREATE INDEX waiting_by_day ON waiting_list(day);
)sql";

// 5: the reminders sent the day before: the last one of each card, when and how (1 WhatsApp, 2
// e-mail, 3 marked as sent after a call).
const char* const kVersion5 = R"sql(
CREATE TABLE reminders (
    card_id INTEGER PRIMARY KEY REFERENCES cards(id),
    sent_at INTEGER NOT NULL,
    channel INTEGER NOT NULL CHECK (channel BETWEEN 1 AND 3));
)sql";

// 6: a card being rewritten. Before the archive's record is rewritten, its entry takes the check of
// the card as it will be (next_check); once the record is written, card_check takes it and next_check
// goes back to NULL. An entry whose next_check matches the card is the card's: a rewrite stopped
// between the two writes leaves the rows with their card.
const char* const kVersion6 = R"sql(
ALTER TABLE cards ADD COLUMN next_check INTEGER;
)sql";

// 7: booking requests as they arrived (source 1 e-mail, 2 message, 3 website), their whole text and
// the fields read from it (the day as yyyy-MM-dd, the time as minutes from midnight; NULL: not found;
// sources: one digit per field, RequestText::Source), their state (0 to read, 1 accepted, 2 refused,
// 3 already booked) and, once accepted, the card. A mail is stored once: its Message-ID or its hash
// (mail_key). The keys the personal-data erase finds a customer's requests by. Each mailbox's folder
// keeps its UIDVALIDITY and the last UID read, so that a later check reads only what is new.
const char* const kVersion7 = R"sql(
CREATE TABLE requests (
    id INTEGER PRIMARY KEY,
    source INTEGER NOT NULL CHECK (source BETWEEN 1 AND 3),
    arrived TEXT NOT NULL,
    sender_name TEXT NOT NULL DEFAULT '',
    sender_address TEXT NOT NULL DEFAULT '',
    subject TEXT NOT NULL DEFAULT '',
    body TEXT NOT NULL DEFAULT '',
    day TEXT,
    minute INTEGER CHECK (minute BETWEEN 0 AND 1439),
    persons INTEGER CHECK (persons >= 1),
    children INTEGER CHECK (children >= 0),
    name TEXT,
    telephone TEXT,
    email TEXT,
    notes TEXT,
    sources TEXT NOT NULL DEFAULT '',
    problems TEXT NOT NULL DEFAULT '',
    state INTEGER NOT NULL DEFAULT 0 CHECK (state BETWEEN 0 AND 3),
    card_id INTEGER REFERENCES cards(id),
    mail_key TEXT,
    name_key TEXT NOT NULL DEFAULT '',
    phone_key TEXT NOT NULL DEFAULT '');
CREATE UNIQUE INDEX requests_by_mail ON requests(mail_key) WHERE mail_key IS NOT NULL;
CREATE INDEX requests_by_arrival ON requests(arrived);
CREATE INDEX requests_to_read ON requests(state) WHERE state = 0;
CREATE TABLE mailboxes (
    mailbox TEXT PRIMARY KEY,
    uid_validity INTEGER NOT NULL,
    last_uid INTEGER NOT NULL) WITHOUT ROWID;
)sql";

// 8: deposits. The "Caparre" section is one row, in its JSON form (as the settings file carries it).
// Each booking's deposit is one row on its card's entry: its state (1 Da richiedere … 6 Non
// richiesta), the sum in cents (asked, then paid), when it was asked and paid, why it is not asked
// (personal: erased with the customer's data) and when the state was set.
const char* const kVersion8 = R"sql(
CREATE TABLE deposit_rules (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    rules TEXT NOT NULL CHECK (json_valid(rules)));
CREATE TABLE deposits (
    card_id INTEGER PRIMARY KEY REFERENCES cards(id),
    state INTEGER NOT NULL CHECK (state BETWEEN 1 AND 6),
    cents INTEGER NOT NULL DEFAULT 0 CHECK (cents >= 0),
    asked_at INTEGER,
    paid_at INTEGER,
    reason TEXT NOT NULL DEFAULT '',
    at INTEGER NOT NULL);
)sql";

// 9: the room drawings, saved whole as one section: their JSON (RoomDrawingJson) in a single row,
// so that a drawing's new details need no step of their own.
const char* const kVersion9 = R"sql(
CREATE TABLE room_drawings (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    drawing TEXT NOT NULL);
)sql";

// 10: tags, events and the messages in each language. The three settings sections as the others are
// (their rows count once saved_sections names them). A booking's tags hang on its card; a health
// tag's row keeps the customer's key, so that erasing the customer finds it also once set aside. A
// customer's tags and language are keyed as profiles are. A booking's menu choices are its note as
// typed ("3 carne, 1 pesce").
const char* const kVersion10 = R"sql(
CREATE TABLE tags (
    position INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (name <> ''),
    colour TEXT NOT NULL,
    on_customer INTEGER NOT NULL,
    printed INTEGER NOT NULL,
    health INTEGER NOT NULL);
CREATE TABLE events (
    id INTEGER PRIMARY KEY,
    position INTEGER NOT NULL,
    name TEXT NOT NULL,
    day TEXT NOT NULL,
    meal TEXT NOT NULL,
    starts INTEGER NOT NULL CHECK (starts BETWEEN 0 AND 1439),
    ends INTEGER NOT NULL CHECK (ends BETWEEN 0 AND 1439),
    covers_limit INTEGER CHECK (covers_limit >= 1),
    price_cents INTEGER NOT NULL DEFAULT 0 CHECK (price_cents >= 0),
    deposit TEXT NOT NULL DEFAULT '');
CREATE TABLE event_courses (
    event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    name TEXT NOT NULL,
    choices TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (event_id, position)) WITHOUT ROWID;
CREATE TABLE message_languages (position INTEGER PRIMARY KEY, language TEXT NOT NULL UNIQUE);
CREATE TABLE message_texts (
    kind TEXT NOT NULL,
    language TEXT NOT NULL,
    text TEXT NOT NULL,
    PRIMARY KEY (kind, language)) WITHOUT ROWID;
CREATE TABLE card_tags (
    card_id INTEGER NOT NULL REFERENCES cards(id),
    tag TEXT NOT NULL COLLATE NOCASE,
    position INTEGER NOT NULL,
    health INTEGER NOT NULL DEFAULT 0,
    customer BLOB,
    PRIMARY KEY (card_id, tag)) WITHOUT ROWID;
CREATE INDEX card_tags_health ON card_tags(customer) WHERE customer IS NOT NULL;
CREATE TABLE customer_tags (
    customer BLOB NOT NULL,
    tag TEXT NOT NULL COLLATE NOCASE,
    position INTEGER NOT NULL,
    PRIMARY KEY (customer, tag)) WITHOUT ROWID;
CREATE TABLE customer_languages (customer BLOB PRIMARY KEY, language TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE menu_choices (card_id INTEGER PRIMARY KEY REFERENCES cards(id), choices TEXT NOT NULL);
)sql";

// 11: how the mailbox of the booking requests is reached (never its password: that is kept by the
// system's credential store).
const char* const kVersion11 = R"sql(
CREATE TABLE mailbox_settings (field TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
)sql";

// 12: the telephone: where calls come from (a section like the others), and the calls heard, kept a
// number of days (personal data: erased with the customer by number and name). marked: 0 nothing to
// do, 1 to call back (missed, or Richiama), 2 called back, 3 dismissed.
const char* const kVersion12 = R"sql(
CREATE TABLE phone_settings (field TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE calls (
    id INTEGER PRIMARY KEY,
    connection INTEGER NOT NULL DEFAULT -1,
    started TEXT NOT NULL,
    number TEXT NOT NULL DEFAULT '',
    shown_number TEXT NOT NULL DEFAULT '',
    name TEXT NOT NULL DEFAULT '',
    answered INTEGER NOT NULL DEFAULT 0,
    over INTEGER NOT NULL DEFAULT 0,
    marked INTEGER NOT NULL DEFAULT 0 CHECK (marked BETWEEN 0 AND 3));
CREATE INDEX calls_by_start ON calls(started);
CREATE INDEX calls_by_number ON calls(number);
CREATE INDEX calls_to_return ON calls(marked) WHERE marked = 1;
)sql";

// 13: the mails the owner dropped from the booking requests (spam, or no booking at all): their
// request is gone, their key stays so that no later look at the mailbox brings them back.
const char* const kVersion13 = R"sql(
CREATE TABLE dropped_mails (mail_key TEXT PRIMARY KEY) WITHOUT ROWID;
)sql";

// 14: pauses in taking bookings, one a day (yyyy-MM-dd) and meal: until a minute of that day, or until
// resumed (NULL). Not a setting: never exported with them.
const char* const kVersion14 = R"sql(
CREATE TABLE booking_pauses (
    day TEXT NOT NULL,
    meal TEXT NOT NULL COLLATE NOCASE CHECK (meal <> ''),
    until_minute INTEGER CHECK (until_minute BETWEEN 0 AND 1439),
    PRIMARY KEY (day, meal)) WITHOUT ROWID;
)sql";
} // namespace

const char* stepTo(int version) {
    switch (version) {
    case 1:
        return kVersion1;
    case 2:
        return kVersion2;
    case 3:
        return kVersion3;
    case 4:
        return kVersion4;
    case 5:
        return kVersion5;
    case 6:
        return kVersion6;
    case 7:
        return kVersion7;
    case 8:
        return kVersion8;
    case 9:
        return kVersion9;
    case 10:
        return kVersion10;
    case 11:
        return kVersion11;
    case 12:
        return kVersion12;
    case 13:
        return kVersion13;
    case 14:
        return kVersion14;
    default:
        return nullptr;
    }
}

} // namespace Schema
