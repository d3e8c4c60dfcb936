// The help texts and the topics of the windows that have help.
#include "help/HelpTopics.h"

#include "help/Guida.h"
#include "platform/Modal.h"

#include <initializer_list>

namespace {

// The paragraphs of the help texts, numbered from 1 as the topics below refer to them. Several
// topics share paragraphs, so each is written once.
constexpr const char16_t* kParagraphs[] = {
    // 1
    u"Mensoria è un software che offre a chi gestisce un ristorante, una trattoria, una pizzeria ecc. "
    u"un semplice e accurato sistema di prenotazione dei tavoli per colazioni, pranzi e cene. Il "
    u"programma permette di gestire tavoli di qualunque capienza e di registrare le prenotazioni dei "
    u"pasti nei minimi dettagli per essere pronti a servire i clienti nel modo migliore. Con pochi "
    u"clic, si è in grado di visualizzare e stampare in ogni momento l'elenco completo delle "
    u"prenotazioni del giorno, di una certa data o anche di un intero mese.",
    // 2
    u"L'applicazione Archivio Prenotazioni va utilizzata per registrare o modificare, appunto, le "
    u"prenotazioni dei tavoli effettuate dai clienti del ristorante. Dopo aver registrato le "
    u"prenotazioni, basterà avviare il programma per essere avvertiti al sopraggiungere della data. Le "
    u"prenotazioni inserite potranno essere esportate in Excel e visualizzate in ordine cronologico in "
    u"base alla data e all'ora.",
    // 3
    u"Mensoria è studiato per tenere sotto controllo un numero illimitato di prenotazioni e per essere "
    u"avvertiti al sopraggiungere della data. Le prenotazioni dei tavoli possono essere descritte "
    u"indicando la data e l'ora di arrivo del cliente presso il ristorante, il pasto per cui si "
    u"prenota (colazione, pranzo o cena), i tavoli assegnati, eventuali richieste speciali avanzate "
    u"dal cliente (ad esempio, posizione preferita del tavolo, segnalazione di eventuali allergie o "
    u"intolleranze a determinati cibi ecc.), il nome del cliente, un suo recapito telefonico, il "
    u"numero totale delle persone, il menu prescelto e il prezzo concordato. E' inoltre possibile "
    u"registrare qualsiasi altra informazione nel campo delle note.",
    // 4
    u"Una volta entrati nella schermata per la gestione delle prenotazioni dei tavoli, si può "
    u"provvedere a compilare una nuova scheda facendo clic sull'icona Nuovo, compilando i campi di "
    u"testo e premendo Salva. Per salvare una scheda, è necessario indicare almeno la data e l'ora di "
    u"arrivo del cliente presso il ristorante, quanti giorni prima si desidera essere avvisati, la "
    u"tipologia di pasto, il nome del cliente e il numero totale di coperti.",
    // 5
    u"L'utente può registrare un numero illimitato di prenotazioni per ciascun giorno. Se si ha la "
    u"necessità di inserire in archivio prenotazioni che si ripeteranno nel tempo (ad esempio, "
    u"prenotazioni relative a clienti abituali del proprio ristorante o trattoria), dopo aver salvato "
    u"la prima scheda si può sfruttare il pulsante Duplica per trasportare tutti i dati (ad eccezione "
    u"della data e dell'ora di arrivo) in un nuovo record. A questo punto bisognerà soltanto esprimere "
    u"giorno, mese e ora e salvare la nuova scheda.",
    // 6
    u"Nell'archivio delle prenotazioni è disponibile una funzione di ricerca avanzata che consente di "
    u"creare riepiloghi delle prenotazioni dei tavoli utilizzando più criteri di ricerca "
    u"contemporaneamente. E' possibile, ad esempio, visualizzare l'elenco delle prenotazioni per un "
    u"certo pasto, con riferimento ad un determinato cliente o ad un certo menu, eccetera. L'elenco "
    u"dei risultati di ricerca può essere stampato.",
    // 7
    u"Come già accennato, per ogni prenotazione è possibile stabilire con quanti giorni di anticipo si "
    u"desidera essere avvisati. La presenza di prenotazioni imminenti viene segnalata sia in maniera "
    u"visiva attraverso un messaggio informativo, sia in maniera sonora mediante un segnale acustico "
    u"che si attiva automaticamente all'avvio del programma.",
    // 8
    u"E' necessario aggiornare lo scadenzario delle prenotazioni ogni volta che viene servito un "
    u"cliente mettendo il segno di spunta sulla casella Impegno assolto e salvando i cambiamenti. Così "
    u"facendo, la prenotazione in questione non apparirà più nell'elenco delle prenotazioni imminenti. "
    u"Tale casella va spuntata anche nel caso in cui la prenotazione sia stata annullata.",
    // 9
    u"Il pulsante Assolti visualizza l'elenco di tutti gli impegni già assolti (ossia di tutti i "
    u"clienti già serviti) presenti in archivio, mentre il pulsante Da assolvere riepiloga quelli in "
    u"sospeso, sia scaduti che non. Il pulsante Scaduti consente di ottenere la lista degli impegni "
    u"scaduti e non assolti, vale a dire dei clienti che, pur avendo prenotato, non si sono presentati "
    u"presso il ristorante.",
    // 10
    u"Giova ripetere che, nel momento in cui si è ottemperato a una prenotazione (ossia dopo aver "
    u"servito un cliente al tavolo), bisogna riaprire la sua scheda, spuntare la casella Impegno "
    u"assolto e, infine, fare clic sul pulsante Salva per confermare l'aggiornamento. All'avvio del "
    u"programma l'elenco delle prenotazioni imminenti non mostrerà gli impegni futuri assolti in "
    u"anticipo se l'utente ha provveduto ad aggiornare le relative schede. Per rintracciare "
    u"nell'elenco la scheda della prenotazione da aggiornare, bisogna visualizzare il riepilogo "
    u"desiderato tramite l'apposito pulsante, evidenziare la prenotazione nella lista, selezionarla "
    u"con un doppio clic per richiamare i dati nella finestra di lavoro principale. A questo punto, "
    u"come già spiegato, è possibile spuntare la casella Impegno assolto e premere Salva per "
    u"registrare le modifiche.",
    // 11
    u"La scheda della singola prenotazione può essere visualizzata in anteprima o stampata "
    u"direttamente su carta. Il pulsante Esporta archivio consente di esportare lo storico di tutte le "
    u"prenotazioni in un foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi "
    u"applicazione in grado di gestire i file in formato XLS (ad esempio, con Open Office, Libre "
    u"Office o Microsoft Office).",
    // 12
    u"La schermata di partenza del programma permette di essere informati sulle prenotazioni imminenti "
    u"nonché di ottenere il riepilogo delle prenotazioni relative a un giorno o a un mese dell'anno. "
    u"Si ricorda che l'eventuale modifica dei dati visualizzati in questo ambiente deve essere "
    u"effettuata all'interno dell'applicazione Archivio Prenotazioni.",
    // 13
    u"All'avvio del programma appare immediatamente una scritta accompagnata da un breve allarme "
    u"sonoro che ci comunica se ci sono o meno prenotazioni imminenti. Quando sono presenti "
    u"prenotazioni imminenti, queste compaiono all'interno di un elenco che può essere stampato su "
    u"carta o esportato in un file di Excel. L'elenco presente nella schermata di avvio contiene una "
    u"sintesi dei dati principali relativi a ogni prenotazione imminente, mentre la griglia dei dati "
    u"visualizzabile tramite il pulsante Esporta in Excel mostra nel dettaglio tutte le informazioni "
    u"relative alle prenotazioni dei tavoli registrate in archivio. Se non sono presenti prenotazioni "
    u"imminenti, la schermata iniziale visualizzerà un elenco vuoto.",
    // 14
    u"Si capisce, quindi, che la schermata di avvio è un ambiente di sola lettura utile a verificare "
    u"se ci sono prenotazioni imminenti. In tale schermata è inoltre presente un calendario che "
    u"consente di selezionare un giorno o un mese all'interno di un qualsiasi anno solare. In calce al "
    u"calendario ci sono due pulsanti che servono a visualizzare le prenotazioni dei tavoli riferite "
    u"al giorno o al mese selezionato.",
    // 15
    u"Si osservi che la lista delle prenotazioni imminenti tiene conto del numero di giorni di "
    u"preavviso indicato dall'utente per ciascuna prenotazione. Questo significa che tale lista "
    u"potrebbe visualizzare anche prenotazioni non proprio prossime se l'utente ha deciso di essere "
    u"avvisato con notevole anticipo.",
    // 16
    u"Le prenotazioni imminenti visualizzate nella griglia di dati esportabile in Excel sono ordinate "
    u"in base alla data e all'ora di arrivo del cliente e la loro disposizione cronologica avviene "
    u"indipendentemente dall'ordine con cui l'utente le ha archiviate.",
    // 17
    u"Il software può essere utilizzato anche in una rete locale se si ha necessità di condividere gli "
    u"archivi fra più postazioni di lavoro. L'acquisto di una singola licenza autorizza l'utente ad "
    u"installare il programma su tutte le macchine di sua proprietà.",
    // 18
    u"Mensoria può essere utilizzato anche su chiavetta USB. A tal fine, basta copiare la cartella del "
    u"programma su pen-drive e fare doppio clic sull'icona dell'applicazione per eseguirla. La copia "
    u"della cartella su dispositivo esterno è anche il metodo più veloce per effettuare il backup di "
    u"tutti gli archivi.",
    // 19
    u"Mensoria è quindi l'app ideale per i gestori di ristoranti e trattorie che vogliono avvalersi "
    u"del proprio computer per gestire velocemente le prenotazioni dei tavoli e rivolgere la giusta "
    u"attenzione ai clienti, dal loro arrivo fino alla loro uscita dal locale. L'utente resterà "
    u"piacevolmente sorpreso nel constatare come il software richieda tempi di apprendimento "
    u"praticamente nulli.",
    // 20
    u"Le prenotazioni imminenti appaiono in automatico nella schermata di avvio del programma. Facendo "
    u"clic sul pulsante Esporta in Excel è possibile visualizzare le stesse prenotazioni in una "
    u"griglia di dati esportabile nel software della Microsoft. Si ricorda che è necessario spuntare "
    u"la casella Impegno assolto e salvare le modifiche alla scheda nel momento in cui si è "
    u"ottemperato alla prenotazione, ossia dopo aver servito il cliente al tavolo. Così facendo, la "
    u"voce relativa all'impegno assolto non apparirà più nell'elenco delle prenotazioni imminenti.",
    // 21
    u"In calce al calendario sono presenti due pulsanti che consentono di richiamare le prenotazioni "
    u"relative al giorno o al mese selezionato.",
    // 22
    u"Le prenotazioni visualizzate nella griglia di dati esportabile in Excel sono ordinate in base "
    u"alla data e all'ora e la loro disposizione cronologica avviene indipendentemente dall'ordine con "
    u"cui l'utente le ha archiviate.",
    // 23
    u"Per esportare la lista delle prenotazioni in un foglio di Microsoft Excel basta fare clic sulla "
    u"relativa icona e salvare il file XLS che viene generato in tempo reale.",
    // 24
    u"Il pulsante Esporta archivio consente di esportare tutte le prenotazioni registrate in archivio "
    u"in un foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in "
    u"grado di gestire i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft "
    u"Office).",
    // 25
    u"Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di "
    u"Excel. Questa operazione crea in tempo reale un file in formato XLS contenente tutte le schede "
    u"in archivio, che potrà essere aperto immediatamente rispondendo affermativamente al messaggio di "
    u"domanda che appare.",
    // 26
    u"A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome "
    u"qualsiasi.",
};
// sizeof over sizeof gives the element count because kParagraphs is a true array here; passed to a
// function as a pointer, the same division would give a meaningless number. The cast turns the
// unsigned size_t into an int, the type in which the paragraph numbers are written.
constexpr int kParagraphCount = int(sizeof kParagraphs / sizeof kParagraphs[0]);
// Stops the build when the number of paragraphs changes, as a reminder that the lists in helpText
// refer to them by position. It also catches a comma lost between two paragraphs: adjacent
// literals would fuse into one and the count would drop to 25. It can't notice two paragraphs
// swapped or one inserted while another is removed, so after such an edit the topic lists must be
// checked by hand.
static_assert(kParagraphCount == 26);

// One empty line between two paragraphs in the memo, none before the first or after the last.
QString joined(std::initializer_list<int> numbers) {
    // Starts empty, and that emptiness is what tells the loop that no paragraph has been written
    // yet. An empty list of numbers therefore gives an empty text.
    QString text;
    // The paragraphs come out in the order of the list, not in numeric order, and a number given
    // twice would be written twice. Visualizzazione depends on this: its list {20, 15, 21, 22, 23}
    // puts 15 second.
    for (int n : numbers) {
        // The separator goes before a paragraph instead of after it, so the last one needs no
        // special case. With {24, 25, 26} the test fails for 24 and holds for 25 and 26, which
        // gives three paragraphs and two separators. It works because every paragraph has some
        // text: an empty first one would leave the string empty and the next would get no
        // separator.
        if (!text.isEmpty())
            text += QStringLiteral("\r\n\r\n");
        // The lists count from 1 and the array from 0, so 1 reads kParagraphs[0] and 26 reads
        // kParagraphs[25]. A number outside 1 to kParagraphCount would read beyond the array;
        // nothing here checks it, so the lists in helpText must keep to that range. Without a
        // length, fromUtf16 reads up to the literal's terminating zero, so a paragraph can't
        // contain a zero character.
        text += QString::fromUtf16(kParagraphs[n - 1]);
    }
    // For the 19 paragraphs of Avvio the result holds 18 separators of four characters each, 72
    // characters beyond the paragraphs themselves.
    return text;
}

} // namespace

// Gives the title and the text of a topic, in that order within the braces. The four topics Avvio,
// Archivio, ExpScadenzario and Visualizzazione are put together from numbered paragraphs by
// joined, on every call; the others carry their own text in a literal. The texts quote button
// names, shortcuts, limits and file names as plain words that the compiler can't compare with the
// windows, so a change in one of those has to be repeated here.
HelpText helpText(HelpTopic topic) {
    // There is no default label on purpose of safety in maintenance: with the usual warnings on, a
    // compiler can then report an enumerator that has no case. Every case returns, so control gets
    // past the switch just for a value that matches none of them.
    switch (topic) {
    // The longest topic, a tour of the whole program. Paragraphs 20 to 26 are left out, since they
    // retell for single windows what 11 to 16 say here in a wider context; a change in the
    // behaviour they describe usually touches both groups.
    case HelpTopic::Avvio:
        // The order carries the meaning, because some paragraphs lean on earlier ones: 7 opens
        // with "Come già accennato" and needs the days of notice from 4, 10 repeats what 8
        // explains, and 14 draws a conclusion from 13. Moving or dropping one means rereading its
        // neighbours.
        return {QStringLiteral("Uno sguardo a Mensoria."),
                joined({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})};
    // A continuous stretch of Avvio without its general introduction, so an edit to any paragraph
    // from 2 to 11 shows up in both topics. Wording that suits just one of the two needs a
    // paragraph of its own.
    case HelpTopic::Archivio:
        // Starting at 2 still keeps 4 ahead of 7 and 8 ahead of 10, so the references back to
        // earlier paragraphs hold in this shorter text too.
        return {QStringLiteral("Applicazione Archivio Prenotazioni."), joined({2, 3, 4, 5, 6, 7, 8, 9, 10, 11})};
    // Paragraph 24 says nearly the same as the second half of 11, which belongs to Avvio and
    // Archivio. They are separate strings, so a change to the export or its file format has to be
    // written in both.
    case HelpTopic::ExpScadenzario:
        // These three are steps of one procedure and must stay in this order: 24 names the button,
        // 25 has the user click the icon in the grid, and 26 begins with "A questo punto" and
        // saves the file that 25 produced.
        return {QStringLiteral("Esportazione archivio prenotazioni in Microsoft Excel."), joined({24, 25, 26})};
    // Made for the grid of reservations. Paragraph 22 is close to 16, but it speaks of
    // reservations in general where 16 speaks of the imminent ones, which is why both exist.
    case HelpTopic::Visualizzazione:
        // Paragraph 15 is shared with Avvio. It stands right after 20 because 20 presents the list
        // of imminent reservations and 15 explains why that list may hold distant ones: it follows
        // the days of notice set for each reservation.
        return {QStringLiteral("Visualizzazione prenotazioni."), joined({20, 15, 21, 22, 23})};
    // From here on the texts are used by one topic each, so they are written in place instead of
    // being numbered. They mark a new paragraph with the same "\r\n\r\n" that joined inserts, and
    // so look alike in the window.
    case HelpTopic::Copie:
        // The pieces of the literal are glued together at compile time with nothing between them,
        // so the space between two words must be inside a piece, here at its end. The retention
        // figures (7 days, 5 weeks, 12 months) are plain words: whoever changes the rotation of
        // the copies must change them too, along with the 12 months quoted under Dati.
        return {QStringLiteral("Copie di sicurezza dell'archivio."),
                QStringLiteral("Mensoria salva da solo una copia di sicurezza dell'archivio delle prenotazioni "
                               "nella cartella Backup, accanto all'archivio: all'avvio del programma e ogni volta che "
                               "si torna alla schermata di avvio, al massimo una volta al giorno e solo se l'archivio "
                               "è cambiato dall'ultima copia. Ogni copia viene riletta e verificata prima di essere "
                               "considerata buona. Si conservano le copie degli ultimi 7 giorni, delle ultime 5 "
                               "settimane e degli ultimi 12 mesi; le copie danneggiate sono segnalate nell'elenco e "
                               "non vengono mai cancellate dal programma.\r\n\r\n"
                               "Crea ora salva subito una nuova copia. Copia su... scrive una copia verificata in "
                               "un'altra cartella, ad esempio su una chiavetta USB. Apri cartella mostra la cartella "
                               "Backup.\r\n\r\n"
                               "Per tornare a una copia, sceglierla nell'elenco e premere Ripristina: il programma "
                               "indica quante schede contengono l'archivio attuale e la copia e chiede conferma. "
                               "Prima di sostituire l'archivio ne salva una nuova copia, così anche il ripristino si "
                               "può annullare ripristinando quella copia. Una copia danneggiata non si può "
                               "ripristinare.")};
    // This topic leans on the one about copies: it tells the user that older copies still hold the
    // erased data until the rotation drops them, so the two texts must agree.
    case HelpTopic::Dati:
        // The inner quotes need a backslash, or the literal would end there. "Cliente cancellato",
        // the list of emptied fields and the range from 6 to 120 months are promises to the user
        // about personal data; a field added to the reservation card that can identify a customer
        // calls for another look at this list.
        return {QStringLiteral("Dati personali dei clienti."),
                QStringLiteral("Questa finestra cancella i dati personali dei clienti senza toccare il resto delle "
                               "schede: il nome diventa \"Cliente cancellato\" e si svuotano telefono, e-mail, "
                               "richieste speciali e note. Data, ora, pasto, tavoli, persone e prezzo restano per le "
                               "statistiche; nessuna scheda viene tolta dall'archivio.\r\n\r\n"
                               "Per cancellare un cliente che lo chiede, scriverne il nome o il telefono: il campo "
                               "propone i clienti già registrati. Cerca elenca le sue schede; Cancella i dati del "
                               "cliente chiede conferma indicando quante sono.\r\n\r\n"
                               "Anonimizza cancella allo stesso modo i dati delle prenotazioni più vecchie dei mesi "
                               "indicati (da 6 a 120) già ottemperate o passate.\r\n\r\n"
                               "Prima di ogni cancellazione il programma salva una copia di sicurezza. Le copie più "
                               "vecchie contengono ancora i dati finché non escono dalla rotazione, al massimo dopo "
                               "12 mesi.")};
    // Other topics send the user to sections of these settings by name: Promemoria to Il
    // ristorante, Richieste to Richieste, Sala to Pianta, Telefono to Telefono. Renaming a section
    // means searching the other texts as well.
    case HelpTopic::Impostazioni:
        // The text explains that a section is saved as a whole or not at all, and that an empty
        // limit of covers means no limit, not zero. It also names the settings file and says that
        // the reservations stay outside it, so a different file name or storage must be reflected
        // here.
        return {QStringLiteral("Impostazioni del ristorante."),
                QStringLiteral("Qui si descrive il ristorante: i suoi dati, le sale e i tavoli, i pasti con i loro "
                               "orari, i giorni di chiusura e per quanto tempo un tavolo resta occupato. Ogni "
                               "sezione ha la sua scheda e si salva tutta insieme con Salva questa sezione (Ctrl+S); "
                               "se un dato non va, il programma dice che cosa cambiare e non salva nulla.\r\n\r\n"
                               "Sale e tavoli: il nome del tavolo è quello usato dal personale (5, 12A, Tavolo del "
                               "camino); i posti vanno da un minimo a un massimo; tra i tavoli unibili si scrivono i "
                               "nomi separati da virgole. Proponi dai tavoli usati aggiunge i tavoli nominati nelle "
                               "prenotazioni dell'archivio: i posti restano da scrivere.\r\n\r\n"
                               "Pasti e orari: per ogni pasto l'ora d'inizio e di fine, i giorni in cui è servito "
                               "(spuntati) con il limite di coperti accanto (vuoto: nessun limite) e, se serve, "
                               "quanti coperti possono arrivare nello stesso quarto d'ora.\r\n\r\n"
                               "Chiusure: giorni o periodi con una nota. Durata: ogni riga vale dal suo numero di "
                               "persone fino a quello della riga seguente.\r\n\r\n"
                               "Esporta salva tutte le impostazioni in un file, Importa le riprende da un file "
                               "esportato, per un secondo computer o dopo una reinstallazione. Le impostazioni stanno "
                               "nel file Archivio_Prenotazioni.sqlite accanto all'archivio; le prenotazioni restano "
                               "nell'archivio e non dipendono da esso.")};
    // The text uses 8+9 as its example of a reservation on two tables: the block shows on the row
    // of 8 and on that of 9, joined by a bar, and still counts as one reservation.
    case HelpTopic::PianoSala:
        // Enter and Esc have a meaning that depends on the moment, and the text has to keep the
        // two apart: Enter opens the card when a block is merely selected but confirms when Ctrl
        // and the arrows have moved it, while Esc cancels the move. The step is one table or a
        // quarter of an hour, the same quarter that divides the plan.
        return {QStringLiteral("Piano di sala."),
                QStringLiteral("Il piano mostra la giornata scelta: un tavolo per riga, le ore in orizzontale a "
                               "quarti d'ora, ogni prenotazione come un blocco lungo quanto il tavolo resta "
                               "occupato. Una prenotazione su più tavoli (8+9) compare su ciascuno, unita da una "
                               "barra; due prenotazioni che si sovrappongono sullo stesso tavolo sono tratteggiate "
                               "in rosso. L'ultima riga, Da assegnare, raccoglie le prenotazioni senza tavolo o con "
                               "un tavolo che non è tra quelli delle impostazioni. La linea rossa verticale è l'ora "
                               "attuale.\r\n\r\n"
                               "Trascinate un blocco su un altro tavolo o a un'altra ora per spostare la "
                               "prenotazione: il programma fa gli stessi controlli del salvataggio della scheda e, "
                               "se c'è qualcosa da dire, chiede conferma; Esc annulla lo spostamento. Con la "
                               "tastiera: le frecce passano da un blocco all'altro, Invio apre la scheda, Ctrl con le "
                               "frecce sposta il blocco di un tavolo o di un quarto d'ora, Invio conferma ed Esc "
                               "annulla.\r\n\r\n"
                               "Un doppio clic su un blocco apre la scheda nell'archivio; un doppio clic su una "
                               "casella vuota prepara una nuova scheda con data, ora, pasto e tavolo già scritti. "
                               "Anteprima e Stampa producono il piano su fogli A4 orizzontali, anche in PDF.")};
    // The three states named here, Da inviare, Inviato and Confermata, are the words the user is
    // told to look for in the list, so they should be spelled as the list shows them.
    case HelpTopic::Promemoria:
        return {QStringLiteral("Promemoria ai clienti."),
                QStringLiteral("Qui si ricordano ai clienti le prenotazioni del giorno scelto (di solito domani): "
                               "l'elenco mostra, in ordine di ora, le prenotazioni non ancora ottemperate, annullate "
                               "o con il cliente non presentato, con telefono, e-mail e lo stato del promemoria: Da "
                               "inviare, Inviato con giorno e ora, Confermata.\r\n\r\n"
                               "Con le frecce si sceglie la riga; Invio apre WhatsApp con il testo pronto (o la posta, "
                               "se il telefono non è un numero valido), registra il promemoria come inviato e passa "
                               "alla prossima prenotazione da avvisare, che la barra di stato indica. WhatsApp ed "
                               "E-mail fanno lo stesso con il mouse; Inviato (Ctrl+I) registra un promemoria dato per "
                               "telefono senza aprire nulla; Confermata (Ctrl+K) segna che il cliente ha confermato."
                               "\r\n\r\n"
                               "Le prenotazioni senza un recapito utilizzabile sono elencate a parte, in fondo. Quelle "
                               "fatte meno di 24 ore prima del giorno sono in giallo: il promemoria può non servire. "
                               "Il testo del messaggio si scrive nelle Impostazioni, nella scheda Il ristorante.")};
    // Ctrl+S saves a workbook in this window, while under Impostazioni it saves the current
    // section. Each text describes its own window, so the two must not be made uniform by a search
    // and replace.
    case HelpTopic::Statistiche:
        // The text fixes how the figures are to be read, and a change in the calculation must be
        // carried over here. Cancelled and missed reservations bring no covers, and cards without
        // a number of people count as 0. The averages by weekday and meal leave out days without
        // covers: three Mondays with 20, 0 and 40 covers at dinner give 30, not 20.
        return {QStringLiteral("Statistiche."),
                QStringLiteral("Le statistiche contano le prenotazioni dell'archivio in un periodo: questo mese, il "
                               "mese scorso, quest'anno, gli ultimi 12 mesi, oppure dal giorno al giorno scelti nei "
                               "due campi data. La lettura avviene mentre la finestra resta utilizzabile; cambiando "
                               "periodo si ricomincia.\r\n\r\n"
                               "In alto la riga dei totali: prenotazioni, coperti, media di persone per prenotazione, "
                               "quote di non presentati e di annullate (quando gli esiti sono registrati) e la "
                               "variazione rispetto allo stesso periodo dell'anno prima. Le prenotazioni annullate e "
                               "quelle non presentate non portano coperti; le schede senza un numero di persone "
                               "contano 0 coperti e sono indicate a parte.\r\n\r\n"
                               "I grafici: coperti e prenotazioni per giorno, settimana o mese secondo la lunghezza "
                               "del periodo, con l'anno prima in colore più chiaro; i coperti medi per giorno della "
                               "settimana e pasto (media sui giorni in cui il pasto ha avuto coperti); le persone "
                               "per prenotazione; non presentati e annullate per mese; l'anticipo con cui si "
                               "prenota; l'occupazione dei posti per pasto, se i tavoli sono indicati nelle "
                               "Impostazioni. Il pulsante Tabella di ogni grafico mostra le stesse cifre in una "
                               "tabella da leggere o copiare.\r\n\r\n"
                               "Stampa (Ctrl+P) e Anteprima preparano le statistiche su fogli A4 con il nome del "
                               "ristorante e il periodo; Salva come (Ctrl+S) le salva in una cartella di lavoro Excel "
                               "con le cifre e i grafici.")};
    // Requests for past days leave the list but are kept for the statistics, and the text says so
    // to keep the user from thinking they were deleted.
    case HelpTopic::ListaAttesa:
        // The text lists the events that can free a place (a cancellation, a no-show, fewer
        // people, a move) and the two conditions for a customer to fit: free tables in the time
        // asked for and the limit of covers. A new event or condition belongs in this list.
        return {QStringLiteral("Lista d'attesa."),
                QStringLiteral("Qui si annotano i clienti che hanno chiesto un tavolo quando non c'era posto: il "
                               "giorno, il pasto, l'orario in cui potrebbero arrivare (dalle… alle…), le persone, il "
                               "nome, il telefono e una nota. Aggiungi li mette in lista, Salva modifiche cambia la "
                               "richiesta scelta nell'elenco, Elimina la toglie.\r\n\r\n"
                               "L'elenco mostra il giorno scelto o, con Tutti i giorni a venire, ogni richiesta da "
                               "oggi in poi; le richieste dei giorni passati non compaiono più ma restano per le "
                               "statistiche.\r\n\r\n"
                               "Quando una prenotazione viene annullata, non si presenta, scende di persone o si "
                               "sposta, e un cliente in lista ora ci sta (tavoli liberi per il suo orario, limite di "
                               "coperti), il programma lo dice subito in un avviso che non ferma il lavoro. WhatsApp "
                               "scrive al cliente; Trasforma in prenotazione apre l'archivio con una nuova scheda già "
                               "compilata: quando la scheda è salvata, la richiesta si chiude e lo dice.")};
    // This topic covers three sources of requests: mail, pasted messages and the site's forms. A
    // new source has to be added to the first paragraph, and its name should match what the list
    // shows.
    case HelpTopic::Richieste:
        // Two points here set the user's expectations and must stay true to the window: a field
        // that wasn't found stays empty and says "non trovato" instead of holding a guess, and
        // accepting a request saves nothing until Salva is pressed on the card it opens.
        return {QStringLiteral("Richieste di prenotazione."),
                QStringLiteral("Qui arrivano le richieste di prenotazione: le mail della casella indicata nelle "
                               "Impostazioni (scheda Richieste), i messaggi incollati con Incolla richiesta (Ctrl+V) "
                               "e i moduli del sito. L'elenco mostra le più recenti per prime, con chi scrive, quando, "
                               "il giorno, l'ora, le persone, da dove arriva e a che punto è.\r\n\r\n"
                               "Scegliendo una richiesta, accanto al suo testo intero compaiono i campi letti: un "
                               "campo che il programma non ha trovato resta vuoto e dice \"non trovato\", non viene "
                               "mai indovinato. Sotto, ciò che direbbe il salvataggio della scheda (tavoli, limiti, "
                               "chiusure, lo stesso cliente già prenotato) e ciò che si sa del cliente.\r\n\r\n"
                               "Accetta apre l'archivio con una nuova scheda già compilata: nulla è salvato finché non "
                               "si preme Salva; allora la richiesta è accettata e la conferma è pronta nel programma "
                               "di posta, o in WhatsApp se c'è solo il telefono. Rifiuta prepara la risposta con gli "
                               "orari liberi più vicini di quel giorno, o dice che è al completo. Il programma non "
                               "invia nulla da solo.")};
    // The one topic written as a single paragraph, so it has no break inside.
    case HelpTopic::WalkIn:
        // The words "Senza prenotazione" and Arrivata come back under Sala, as the button that
        // seats a guest and as the outcome that colours a table as occupied. The 0 days of notice
        // are stated because a card needs that value, as paragraph 4 explains.
        return {QStringLiteral("Clienti senza prenotazione."),
                QStringLiteral("Per chi entra senza aver prenotato: le persone, il tavolo (il campo propone i tavoli "
                               "liberi adesso che bastano per loro) e, se si vuole, il nome. Fai accomodare salva una "
                               "scheda per oggi, all'ora attuale, con il pasto di quell'ora, 0 giorni di preavviso e "
                               "come cliente \"Senza prenotazione\" o il nome scritto; l'esito è Arrivata. La scheda "
                               "conta nei coperti, nel foglio di sala e nelle statistiche come ogni altra.")};
    // The colours are described by their names and follow the outcome and the hour: a reserved
    // table is yellow within half an hour of the arrival, light blue once marked Arrivata, and red
    // when the minutes set in Pianta pass without it.
    case HelpTopic::Sala:
        // The half hour is written as a fixed figure, while the delay before red is described as a
        // setting. If the half hour became adjustable too, this sentence would have to change. The
        // paragraph break after the first part is a separate piece of the literal.
        return {QStringLiteral("Sala."),
                QStringLiteral("Sala mostra le sale come sono disegnate in Impostazioni, Pianta, con ogni tavolo nel "
                               "colore di quello che è all'ora scelta: verde chiaro libero, giallo prenotato (i "
                               "clienti arrivano entro mezz'ora), azzurro occupato (segnati Arrivata, fino alla fine "
                               "della loro permanenza), rosso in ritardo (passato l'orario dei minuti scritti in "
                               "Pianta senza Arrivata). I tavoli uniti per una prenotazione sono legati da una fascia."
                               "\r\n\r\n"
                               "Il cursore dell'ora mostra qualsiasi altro momento del giorno, Adesso torna all'ora "
                               "attuale; le frecce accanto al giorno cambiano giorno.\r\n\r\n"
                               "Un clic su un tavolo ne elenca le prenotazioni del giorno; un doppio clic (o Invio) "
                               "apre la scheda nell'archivio. Arrivata e Non presentata registrano l'esito della "
                               "prenotazione scelta, Chiama e WhatsApp raggiungono il cliente (WhatsApp con il "
                               "messaggio \"Vi stiamo aspettando…\"), Senza prenotazione fa accomodare al tavolo "
                               "libero scelto chi arriva adesso. Trascinate un tavolo prenotato su un altro per "
                               "spostarvi la prenotazione: il programma fa gli stessi controlli del salvataggio della "
                               "scheda.\r\n\r\n"
                               "Con la tastiera: Tab passa da un tavolo all'altro, le frecce vanno al tavolo vicino "
                               "in quella direzione.")};
    // Richiama, as the text puts it, marks the call as one to be returned; it doesn't say that the
    // program dials, and the wording should keep that difference.
    case HelpTopic::Telefono:
        // Here the paragraph break opens the last part of the literal instead of closing the one
        // before. The result is the same, but a paragraph inserted between them needs a break on
        // one side only, or an extra empty line would appear.
        return {QStringLiteral("Il telefono."),
                QStringLiteral("Quando squilla il telefono, in alto a destra compare chi chiama: il numero, il cliente "
                               "dell'archivio con quel numero, se è VIP, le allergie, le mancate presentazioni, la "
                               "prossima prenotazione e l'ultima visita. La finestra non toglie la tastiera a quello "
                               "che si sta scrivendo e si chiude da sola poco dopo la fine della chiamata. Nuova "
                               "prenotazione apre l'archivio con una scheda nuova con il nome e il telefono; Apri "
                               "scheda mostra la prossima prenotazione; Richiama segna la chiamata da richiamare."
                               "\r\n\r\nLa finestra Chiamate elenca le chiamate del giorno; quelle perse restano "
                               "segnate finché non si richiamano o si ignorano. Il collegamento al router si imposta "
                               "in Impostazioni, Telefono.")};
    }
    // Reached by a value outside the listed topics, for example a number cast to HelpTopic. The
    // caller gets a default HelpText, and ShowHelp would pass it on to the window without checking
    // it.
    return {};
}

// Shows a title and a text supplied by the caller, so a window can use it for help that has no
// HelpTopic. The overload that takes a topic ends up here too, which makes this the single place
// where the help window is built.
void ShowHelp(QWidget* owner, const QString& title, const QString& text) {
    // A local object: it is destroyed when the function returns, so nothing may keep a pointer to
    // it afterwards.
    TfrmGuida window(owner);
    // Must come before Modal::exec, so that the window already has its content when it is shown.
    window.setTopic(title, text);
    // The window is passed by address and remains owned by this function. The call has to last as
    // long as the window is in use, since the object goes away right after it.
    Modal::exec(&window);
}

// Looks the topic up and hands over to the other overload, which the compiler picks by its three
// arguments. A new topic therefore needs a case in helpText and no change here.
void ShowHelp(QWidget* owner, HelpTopic topic) {
    // Kept in a local variable because the other overload takes its strings by reference: t lives
    // until that call returns, so both stay valid while the window is open.
    const HelpText t = helpText(topic);
    ShowHelp(owner, t.title, t.text);
}
