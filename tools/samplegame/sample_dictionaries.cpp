/*
 * Writes the game's texts as one set of dictionary files per language. The texts sit in row lists,
 * where a row holds a key and its lines in English, Italian and Spanish. WriteSampleDictionaries
 * walks the languages, and its loop index selects both the code in the file name and the column
 * that TextsIn reads, so the order of kDictionaryLanguages must match those columns. WriteTable
 * turns the chosen column into a dictionary and saves it. The quest renames and game constants
 * follow once, outside the language loop.
 */
#include "samplegame/sample_dictionaries.h"

#include "app/paths.h"
#include "app/vocab.h"
#include "samplegame/sample_database.h"
#include "samplegame/sample_game_constants.h"
#include "samplegame/sample_scripts.h"
#include "util/local_dictionary.h"

namespace samplegame {

namespace {

// Item, weapon, armour and skill names with their descriptions, keyed by kind and id.
const std::vector<LocalizedRow> kItemRows = {
    // The inventory's row when the party owns nothing.
    {"inventory_empty", {"Nothing in the bag yet"}, {"Ancora niente nella borsa"}, {"Aún nada en la bolsa"}},
    {"item_1", {"Gold Leaf"}, {"Foglia d'oro"}, {"Hoja de oro"}},
    {"item_2", {"Iron Ore"}, {"Ferro grezzo"}, {"Mena de hierro"}},
    {"item_3", {"Herb"}, {"Erba"}, {"Hierba"}},
    {"item_4", {"Crystal"}, {"Cristallo"}, {"Cristal"}},
    {"item_5", {"Feather"}, {"Piuma"}, {"Pluma"}},
    {"item_6", {"Gold"}, {"Oro"}, {"Oro"}},
    {"item_7", {"Potion", "Restores 50 HP."}, {"Pozione", "Ripristina 50 PV."}, {"Poción", "Restaura 50 PV."}},
    {"item_8", {"Mine Key", "Opens the old mine."}, {"Chiave della miniera", "Apre la vecchia miniera."},
     {"Llave de la mina", "Abre la vieja mina."}},
    {"item_9", {"Scroll of Flames Everlasting", "Casts Fire on every enemy."},
     {"Pergamena delle fiamme eterne", "Lancia Fuoco su ogni nemico."},
     {"Pergamino de llamas eternas", "Lanza Fuego a cada enemigo."}},
    {"item_10", {"Old Map", "Shows the paths of the Greenway."}, {"Vecchia mappa", "Mostra i sentieri del Greenway."},
     {"Mapa antiguo", "Muestra los caminos del Greenway."}},
    // The inventory's categories, in the order the menu lists them.
    {"category_consumables", {"Consumables"}, {"Consumabili"}, {"Consumibles"}},
    {"category_keys", {"Key items"}, {"Oggetti chiave"}, {"Objetos clave"}},
    {"category_equipment", {"Equipment"}, {"Equipaggiamento"}, {"Equipo"}},
    // Arena battle backgrounds: name, description, preview cell.
    {"battleback_292", {"Arena", "Sand, stone and a crowd that wants a show.", "0,0"},
     {"Arena", "Sabbia, pietra e una folla che vuole spettacolo.", "0,0"},
     {"Arena", "Arena, piedra y un público que quiere espectáculo.", "0,0"}},
    {"battleback_288", {"Mine Floor", "Lantern light on the old mine's rock.", "1,0"},
     {"Fondo della miniera", "Luce di lanterna sulla roccia della vecchia miniera.", "1,0"},
     {"Fondo de la mina", "Luz de farol sobre la roca de la vieja mina.", "1,0"}},
    {"weapon_1", {"Bronze Sword"}, {"Spada di bronzo"}, {"Espada de bronce"}},
    {"weapon_111", {"Ash Staff"}, {"Bastone di frassino"}, {"Bastón de fresno"}},
    {"weapon_112", {"Oak Staff"}, {"Bastone di quercia"}, {"Bastón de roble"}},
    {"weapon_221", {"Hunting Bow"}, {"Arco da caccia"}, {"Arco de caza"}},
    {"armor_1", {"Leather Vest"}, {"Gilet di cuoio"}, {"Chaleco de cuero"}},
    {"armor_2", {"Cloth Cap"}, {"Berretto di stoffa"}, {"Gorro de tela"}},
    {"armor_111", {"Apprentice Robe"}, {"Veste da apprendista"}, {"Túnica de aprendiz"}},
    {"armor_221", {"Hide Jerkin"}, {"Giubba di pelle"}, {"Jubón de piel"}},
    {"armor_401", {"Iron Helm"}, {"Elmo di ferro"}, {"Yelmo de hierro"}},
    {"armor_511", {"Gilded Circlet"}, {"Diadema dorato"}, {"Diadema dorada"}},
    {"armor_621", {"Ranger's Hood"}, {"Cappuccio del ramingo"}, {"Capucha de montaraz"}},
    {"skill_1", {"Fire", "Burns one enemy."}, {"Fuoco", "Brucia un nemico."}, {"Fuego", "Quema a un enemigo."}},
    {"skill_2", {"Heal", "Restores HP of one ally."}, {"Cura", "Ripristina i PV di un alleato."},
     {"Curar", "Restaura los PV de un aliado."}},
    {"skill_3", {"Counter", "Strikes back when targeted."}, {"Contrattacco", "Colpisce chi lo attacca."},
     {"Contraataque", "Devuelve el golpe al ser atacado."}},
    {"skill_10", {"Flee", "Runs from the battle."}, {"Fuga", "Fugge dalla battaglia."},
     {"Huir", "Huye del combate."}},
    {"skill_11", {"Ember Volley", "Hurls embers at every enemy."},
     {"Raffica di braci", "Scaglia braci su tutti i nemici."},
     {"Ráfaga de brasas", "Lanza brasas a todos los enemigos."}},
    {"state_2", {"Poison"}, {"Veleno"}, {"Veneno"}},
    {"state_3", {"Sleep"}, {"Sonno"}, {"Sueño"}},
    {"enemy_1", {"Green Slime"}, {"Melma verde"}, {"Limo verde"}},
    {"enemy_2", {"Cave Bat"}, {"Pipistrello"}, {"Murciélago"}},
    {"enemy_3", {"Bandit Chief"}, {"Capo dei banditi"}, {"Jefe bandido"}},
    {"enemy_6", {"Bandit Warlord"}, {"Signore dei banditi"}, {"Señor de los bandidos"}},
    // The encyclopedia's collection of the key items the party has found.
    {"artifacts_title", {"Artifacts"}, {"Reperti"}, {"Reliquias"}},
};

// Message texts of the map events, by message key.
const std::vector<LocalizedRow> kDataRows = {
    {"elder_greeting", {"Welcome to Brookvale, travellers."}, {"Benvenuti a Brookvale, viaggiatori."},
     {"Bienvenidos a Brookvale, viajeros."}},
    {"elder_question", {"Will you help us with the mine?"}, {"Ci aiuterete con la miniera?"},
     {"¿Nos ayudaréis con la mina?"}},
    {"guard_blocks", {"The east road is closed.", "Talk to the elder first."},
     {"La strada a est è chiusa.", "Prima parla con l'anziano."},
     {"El camino del este está cerrado.", "Habla antes con el anciano."}},
    {"inn_welcome", {"A bed for the night is 10 gold."}, {"Un letto per la notte costa 10 monete d'oro."},
     {"Una cama para esta noche cuesta 10 de oro."}},
    {"chest_empty", {"The chest is empty."}, {"Il forziere è vuoto."}, {"El cofre está vacío."}},
    // The post box's welcome mail: title, subject, recipient (- for the player) and body.
    {"post_welcome",
     {"Postmaster", "Welcome to Brookvale", "-", "Welcome, traveller!\\nLetters from your friends arrive here."},
     {"Ufficio postale", "Benvenuto a Brookvale", "-",
      "Benvenuto, viaggiatore!\\nQui arrivano le lettere degli amici."},
     {"Correos", "Bienvenido a Brookvale", "-", "¡Bienvenido, viajero!\\nAquí llegan las cartas de tus amigos."}},
};

// Main quests (keys with fewer than two "_") and their steps.
const std::vector<LocalizedRow> kQuestRows = {
    {"main_1", {"1 The Old Mine", "Find out what stirs in the old mine."},
     {"1 La vecchia miniera", "Scopri cosa si muove nella vecchia miniera."},
     {"1 La vieja mina", "Descubre qué se mueve en la vieja mina."}},
    {"main_1_1", {"Talk to the elder."}, {"Parla con l'anziano."}, {"Habla con el anciano."}},
    {"main_1_2", {"Cross the bridge."}, {"Attraversa il ponte."}, {"Cruza el puente."}},
    {"bat_trouble", {"Bat Trouble"}, {"Guai coi pipistrelli"}, {"Plaga de murciélagos"}},
    {"ore_run", {"The Ore Run"}, {"La corsa al minerale"}, {"La ruta del mineral"}},
};

// Side-quest definitions: a description, then one line per level (objectives and rewards).
const std::vector<LocalizedRow> kSidequestRows = {
    {"bat_trouble", {"Bats keep the miners away.", "kill 3 bat > 50 gold"},
     {"I pipistrelli tengono lontani i minatori.", "kill 3 bat > 50 gold"},
     {"Los murciélagos espantan a los mineros.", "kill 3 bat > 50 gold"}},
    // Two levels: bats, ore and a visit to the mine, then more of both for a potion and gold.
    {"ore_run",
     {"The smith needs ore from the old mine.", "kill 2 bat, own 2 \"iron ore\"; visit 4 > 60 gold",
      "kill 4 bat, own 3 \"iron ore\" > 1 potion + 100 gold"},
     {"Il fabbro ha bisogno di minerale dalla vecchia miniera.", "kill 2 bat, own 2 \"iron ore\"; visit 4 > 60 gold",
      "kill 4 bat, own 3 \"iron ore\" > 1 potion + 100 gold"},
     {"El herrero necesita mineral de la vieja mina.", "kill 2 bat, own 2 \"iron ore\"; visit 4 > 60 gold",
      "kill 4 bat, own 3 \"iron ore\" > 1 potion + 100 gold"}},
};

// Quests renamed since the first releases: new name -> old name. Saves of those releases get the
// new names when they load.
void WriteQuestRenames(const std::string& content_root) {
  Common::LocalDictionary renames;
  // The value is a list, like the lines of a text row, here with a single old name. The new name
  // must be the key used in kQuestRows, and the old one must stay exactly as it was, or it no
  // longer matches.
  renames["main_1"] = {"mine_mystery"};
  // The empty folder puts the file beside the language tables in the content root. Its name
  // carries no language code because quest keys are the same in every column.
  WriteDatabaseRecord(content_root, "", Paths::kQuestRenames, renames);
}

// Help pages: the title, then the page's lines.
const std::vector<LocalizedRow> kHelpRows = {
    {"help_moving", {"Moving", "Walk with the arrow keys, or press", "and drag on the left of the screen.",
                     "Enter or a tap talks and checks;", "Escape or the top-left button: menu."},
     {"Movimento", "Cammina con le frecce, o premi", "e trascina a sinistra dello schermo.",
      "Invio o un tocco parla ed esamina;", "Esc o il pulsante in alto a sinistra: menu."},
     {"Moverse", "Camina con las flechas, o pulsa", "y arrastra a la izquierda de la pantalla.",
      "Intro o un toque habla y examina;", "Esc o el botón de arriba a la izquierda: menú."}},
    {"help_battles", {"Battles", "Arrow keys pick a command, Enter", "takes it. Faster heroes act first."},
     {"Battaglie", "Le frecce scelgono un comando, Invio", "lo conferma. Gli eroi più rapidi agiscono prima."},
     {"Batallas", "Las flechas eligen una orden, Intro", "la confirma. Los héroes más rápidos actúan antes."}},
};

// More lines than the credits screen shows at once, so that they scroll out at the top.
const std::vector<LocalizedRow> kCreditRows = {
    {"credits",
     {"Brookvale", "A sample adventure", "", "Design", "The Brookvale team", "", "Maps and events",
      "Generated by the sample tool", "", "Pictures", "Drawn by code", "", "Sounds", "Synthesised waves", "",
      "Fonts: DejaVu", "", "Thank you for playing!"},
     {"Brookvale", "Un'avventura di esempio", "", "Progetto", "La squadra di Brookvale", "", "Mappe ed eventi",
      "Generati dallo strumento di esempio", "", "Immagini", "Disegnate dal codice", "", "Suoni", "Onde sintetizzate",
      "", "Caratteri: DejaVu", "", "Grazie per aver giocato!"},
     {"Brookvale", "Una aventura de ejemplo", "", "Diseño", "El equipo de Brookvale", "", "Mapas y eventos",
      "Generados por la herramienta de ejemplo", "", "Imágenes", "Dibujadas por código", "", "Sonidos",
      "Ondas sintetizadas", "", "Fuentes: DejaVu", "", "¡Gracias por jugar!"}},
};

// Picks the column by position: 0 is English, 1 Italian and any higher index Spanish. For skill_2,
// index 1 gives "Cura" and its description, and index 2 gives "Curar". A further language
// therefore needs a field in LocalizedRow and a branch here as well as its code in
// kDictionaryLanguages. The result refers to the row's own list, so it is valid only as long as
// the row is.
const std::vector<std::string>& TextsIn(const LocalizedRow& row, size_t language) {
  return language == 0 ? row.en : language == 1 ? row.it : row.es;
}

// Saves one language of a row list under the given name. The name must already contain the
// language code, since nothing is added to it here and two languages with the same name would
// share one file.
void WriteTable(const std::string& content_root, const std::string& name, const std::vector<LocalizedRow>& rows,
                size_t language) {
  Common::LocalDictionary dictionary;
  // Assigning by key means that a later row with the same key replaces the earlier one, so keys
  // have to be unique within a table. The list is stored whole and in order, because position
  // carries meaning: item_7 has its name first and its description second, while item_1 has a name
  // alone.
  for (const LocalizedRow& row : rows) dictionary[row.key] = TextsIn(row, language);
  WriteDatabaseRecord(content_root, "", name, dictionary);
}

}  // namespace

// The row lists above are built during program start-up, so call this from main or later, not from
// the initialiser of a global in another source file. Tables are written one after another with no
// clean-up, so an exception leaves the files finished before it in place and skips the rest.
void WriteSampleDictionaries(const std::string& content_root) {
  for (size_t language = 0; language < kDictionaryLanguages.size(); ++language) {
    // Kept as a std::string so that the prefixes below can be joined to it with +.
    const std::string code = kDictionaryLanguages[language];
    WriteTable(content_root, Vocab::VocabularyName(code), VocabularyRows(), language);
    WriteTable(content_root, Paths::kItemPrefix + code, kItemRows, language);
    // A copy, because the constant list must stay as it is for the next language; appending to a
    // shared list would add the message rows again on each pass.
    std::vector<LocalizedRow> data = kDataRows;
    // MessageTextRows is called twice, so it has to return a reference to one lasting list: begin
    // and end must belong to the same container. Its rows come after the map texts and would win
    // over them if a key appeared in both.
    data.insert(data.end(), MessageTextRows().begin(), MessageTextRows().end());
    WriteTable(content_root, Paths::kDataPrefix + code, data, language);
    // Titles of side quests belong in this table, next to the main quests, while their
    // descriptions and levels go into the next one under the same key. bat_trouble, for example,
    // has "Bat Trouble" here and "kill 3 bat > 50 gold" there, so a renamed key must change in
    // both lists.
    WriteTable(content_root, Paths::kQuestsPrefix + code, WithMineQuestRows(kQuestRows), language);
    // Only the descriptions in these rows are translated. The objective and reward lines are
    // identical in the three columns, so a changed goal such as "kill 3 bat" must be edited three
    // times to keep the languages in step.
    WriteTable(content_root, Paths::kSidequestsPrefix + code, kSidequestRows, language);
    WriteTable(content_root, Paths::kHelpPagesPrefix + code, kHelpRows, language);
    // The empty strings in the credits row are lines of their own and are stored like the others,
    // which keeps the gaps between the sections.
    WriteTable(content_root, Paths::kCreditsPrefix + code, kCreditRows, language);
  }
  // Runs after the loop because the file is the same for every language; inside it, the same
  // content would just be written again on each pass.
  WriteQuestRenames(content_root);
  WriteSampleGameConstants(content_root);
}

}  // namespace samplegame
