-- The module "globalni" in the resource domain "modules": the module node (its rights), the
-- descriptor, one node per form class with the security tags it declares (and, in "parameters",
-- the internal parameters a window needs from the window that opens it), and the security tags.
-- Until the rights administration grants them per user, every right of the module is granted.
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni', 'MODULES.GLOBALNI', 1, 'Společné registry', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni', 'MODULES.GLOBALNI.GLOBALNI', 4, 'Společné registry',
            {{blob:globalni_modul.xml}}) MATCHING (NAME_KEY);

UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.KONTAKTY', 'MODULES.GLOBALNI.GLOBALNI.KONTAKTY', 9, 'Kontakty', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.OSOBY', 'MODULES.GLOBALNI.GLOBALNI.OSOBY', 9, 'Osoby', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.PRACOVNICI', 'MODULES.GLOBALNI.GLOBALNI.PRACOVNICI', 9, 'Pracovníci', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.TELEFONNI_CISLA', 'MODULES.GLOBALNI.GLOBALNI.TELEFONNI_CISLA', 9, 'Telefonní čísla', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.SUBJEKTY', 'MODULES.GLOBALNI.GLOBALNI.SUBJEKTY', 9, 'Subjekty', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.OBCE', 'MODULES.GLOBALNI.GLOBALNI.OBCE', 9, 'Obce', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.TITULY', 'MODULES.GLOBALNI.GLOBALNI.TITULY', 9, 'Tituly', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.KRAJE', 'MODULES.GLOBALNI.GLOBALNI.KRAJE', 9, 'Kraje', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.TYPY_ADRES', 'MODULES.GLOBALNI.GLOBALNI.TYPY_ADRES', 9, 'Typy adres', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.TYPY_FIREM', 'MODULES.GLOBALNI.GLOBALNI.TYPY_FIREM', 9, 'Typy firem', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.TYPY_TELEFONNICH_CISEL', 'MODULES.GLOBALNI.GLOBALNI.TYPY_TELEFONNICH_CISEL', 9, 'Typy telefonních čísel', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.ZEME', 'MODULES.GLOBALNI.GLOBALNI.ZEME', 9, 'Země', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.MERNE_JEDNOTKY', 'MODULES.GLOBALNI.GLOBALNI.MERNE_JEDNOTKY', 9, 'Měrné jednotky', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.STATNI_SVATKY', 'MODULES.GLOBALNI.GLOBALNI.STATNI_SVATKY', 9, 'Státní svátky', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.UTVARY', 'MODULES.GLOBALNI.GLOBALNI.UTVARY', 9, 'Útvary', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.POLOZKY_UTVARU', 'MODULES.GLOBALNI.GLOBALNI.POLOZKY_UTVARU', 9, 'Položky útvaru', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.VEDOUCI_UTVARU', 'MODULES.GLOBALNI.GLOBALNI.VEDOUCI_UTVARU', 9, 'Vedoucí útvaru', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.ODPOVEDNE_OSOBY_UTVARU', 'MODULES.GLOBALNI.GLOBALNI.ODPOVEDNE_OSOBY_UTVARU', 9, 'Odpovědné osoby útvaru', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.SKUPINY_UTVARU', 'MODULES.GLOBALNI.GLOBALNI.SKUPINY_UTVARU', 9, 'Skupiny útvarů', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.DRUHY_POLOZEK_UTVARU', 'MODULES.GLOBALNI.GLOBALNI.DRUHY_POLOZEK_UTVARU', 9, 'Druhy položek útvarů', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.globalni.globalni.SABLONY_UTVARU', 'MODULES.GLOBALNI.GLOBALNI.SABLONY_UTVARU', 9, 'Šablony útvarů', -1) MATCHING (NAME_KEY);

UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridFirmy', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDFIRMY', 3, 'Kontakty',
            '<form><securityTags><securitytag name="GLOBALNI.KONTAKTY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditFirmy', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITFIRMY', 3, 'Kontakty',
            '<form><securityTags><securitytag name="GLOBALNI.KONTAKTY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridCustomOsoby', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDCUSTOMOSOBY', 3, 'Osoby',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridOsoby', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDOSOBY', 3, 'Osoby',
            '<form><securityTags><securitytag name="GLOBALNI.OSOBY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditCustomOsoby', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITCUSTOMOSOBY', 3, 'Kontaktní osoby',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditOsoby', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITOSOBY', 3, 'Osoby',
            '<form><securityTags><securitytag name="GLOBALNI.OSOBY"/><securitytag name="GLOBALNI.PRACOVNICI" page="tsPracovnik"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditKontaktyOsoby', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITKONTAKTYOSOBY', 3, 'Přiřazení osob a kontaktů',
            '<form><securityTags><securitytag name="GLOBALNI.OSOBY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridCustomTelefony', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDCUSTOMTELEFONY', 3, 'Telefonní čísla',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridTelefony', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDTELEFONY', 3, 'Telefonní čísla',
            '<form><securityTags><securitytag name="GLOBALNI.TELEFONNI_CISLA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditCustomTelefony', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITCUSTOMTELEFONY', 3, 'Telefony',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditTelefony', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITTELEFONY', 3, 'Telefonní čísla',
            '<form><securityTags><securitytag name="GLOBALNI.TELEFONNI_CISLA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditCustomPrirazeniTelefonSubjekt', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITCUSTOMPRIRAZENITELEFONSUBJEKT', 3, 'Přiřazení subjekt - telefon',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditPrirazeniTelefonSubjekt', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITPRIRAZENITELEFONSUBJEKT', 3, 'Přiřazení subjekt - telefon',
            '<form><securityTags><securitytag name="GLOBALNI.TELEFONNI_CISLA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridSubjekty', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDSUBJEKTY', 3, 'Subjekty',
            '<form><securityTags><securitytag name="GLOBALNI.SUBJEKTY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditCustomAdresy', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITCUSTOMADRESY', 3, 'Adresa',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditOsobyAdresy', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITOSOBYADRESY', 3, 'Adresa',
            '<form><securityTags><securitytag name="GLOBALNI.OSOBY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditFirmyAdresy', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITFIRMYADRESY', 3, 'Adresa',
            '<form><securityTags><securitytag name="GLOBALNI.KONTAKTY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridObce', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDOBCE', 3, 'Obce',
            '<form><securityTags><securitytag name="GLOBALNI.OBCE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditObce', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITOBCE', 3, 'Obce',
            '<form><securityTags><securitytag name="GLOBALNI.OBCE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditObcePSC', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITOBCEPSC', 3, 'PSČ',
            '<form><securityTags><securitytag name="GLOBALNI.OBCE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridTituly', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDTITULY', 3, 'Tituly',
            '<form><securityTags><securitytag name="GLOBALNI.TITULY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditTituly', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITTITULY', 3, 'Tituly',
            '<form><securityTags><securitytag name="GLOBALNI.TITULY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridKraje', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDKRAJE', 3, 'Kraje',
            '<form><securityTags><securitytag name="GLOBALNI.KRAJE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditKraje', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITKRAJE', 3, 'Kraje',
            '<form><securityTags><securitytag name="GLOBALNI.KRAJE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridTypyAdres', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDTYPYADRES', 3, 'Typy adres',
            '<form><securityTags><securitytag name="GLOBALNI.TYPY_ADRES"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditTypyAdres', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITTYPYADRES', 3, 'Typy adres',
            '<form><securityTags><securitytag name="GLOBALNI.TYPY_ADRES"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridTypyFirem', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDTYPYFIREM', 3, 'Typy firem',
            '<form><securityTags><securitytag name="GLOBALNI.TYPY_FIREM"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditTypyFirem', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITTYPYFIREM', 3, 'Typy firem',
            '<form><securityTags><securitytag name="GLOBALNI.TYPY_FIREM"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridTypyTelefonu', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDTYPYTELEFONU', 3, 'Typy telefonních čísel',
            '<form><securityTags><securitytag name="GLOBALNI.TYPY_TELEFONNICH_CISEL"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditTypyTelefonu', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITTYPYTELEFONU', 3, 'Typy telefonních čísel',
            '<form><securityTags><securitytag name="GLOBALNI.TYPY_TELEFONNICH_CISEL"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridZeme', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDZEME', 3, 'Země',
            '<form><securityTags><securitytag name="GLOBALNI.ZEME"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditZeme', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITZEME', 3, 'Země',
            '<form><securityTags><securitytag name="GLOBALNI.ZEME"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridMerneJednotky', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDMERNEJEDNOTKY', 3, 'Měrné jednotky',
            '<form><securityTags><securitytag name="GLOBALNI.MERNE_JEDNOTKY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditMerneJednotky', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITMERNEJEDNOTKY', 3, 'Měrné jednotky',
            '<form><securityTags><securitytag name="GLOBALNI.MERNE_JEDNOTKY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridStatniSvatky', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDSTATNISVATKY', 3, 'Státní svátky',
            '<form><securityTags><securitytag name="GLOBALNI.STATNI_SVATKY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridUtvary', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDUTVARY', 3, 'Útvary',
            '<form><securityTags><securitytag name="GLOBALNI.UTVARY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditUtvary', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITUTVARY', 3, 'Útvary',
            '<form><securityTags><securitytag name="GLOBALNI.UTVARY"/><securitytag name="GLOBALNI.POLOZKY_UTVARU" page="tsPolozkyUtvaru"/><securitytag name="GLOBALNI.VEDOUCI_UTVARU" page="tsVedouciUtvaru"/><securitytag name="GLOBALNI.ODPOVEDNE_OSOBY_UTVARU" page="tsOdpovedneOsoby"/><securitytag name="GLOBALNI.SKUPINY_UTVARU" page="tsSkupiny"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditVedouciUtvaru', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITVEDOUCIUTVARU', 3, 'Vedoucí útvaru',
            '<form><securityTags><securitytag name="GLOBALNI.VEDOUCI_UTVARU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditOdpovedneOsobyUtvaru', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITODPOVEDNEOSOBYUTVARU', 3, 'Odpovědné osoby útvaru',
            '<form><securityTags><securitytag name="GLOBALNI.ODPOVEDNE_OSOBY_UTVARU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditUtvarySkupiny', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITUTVARYSKUPINY', 3, 'Přiřazení skupiny k útvaru',
            '<form><securityTags><securitytag name="GLOBALNI.SKUPINY_UTVARU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridSkupinyUtvaru', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDSKUPINYUTVARU', 3, 'Skupiny útvarů',
            '<form><securityTags><securitytag name="GLOBALNI.SKUPINY_UTVARU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditSkupinyUtvaru', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITSKUPINYUTVARU', 3, 'Skupiny útvarů',
            '<form><securityTags><securitytag name="GLOBALNI.SKUPINY_UTVARU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloUtvarySkupiny', 'MODULES.GLOBALNI.GLOBALNI.TGLOUTVARYSKUPINY', 3, 'Přiřazení útvarů do skupin',
            '<form><securityTags><securitytag name="GLOBALNI.SKUPINY_UTVARU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridPolozkyUtvaru', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDPOLOZKYUTVARU', 3, 'Položky útvaru',
            '<form parameters="EDITEDRECORDS"><securityTags><securitytag name="GLOBALNI.POLOZKY_UTVARU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditPolozkyUtvaru', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITPOLOZKYUTVARU', 3, 'Položky útvaru',
            '<form><securityTags><securitytag name="GLOBALNI.POLOZKY_UTVARU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridDruhyPolozekUtvaru', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDDRUHYPOLOZEKUTVARU', 3, 'Druhy položek útvarů',
            '<form><securityTags><securitytag name="GLOBALNI.DRUHY_POLOZEK_UTVARU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditDruhyPolozekUtvaru', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITDRUHYPOLOZEKUTVARU', 3, 'Druhy položek útvarů',
            '<form><securityTags><securitytag name="GLOBALNI.DRUHY_POLOZEK_UTVARU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridSablonyUtvaru', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDSABLONYUTVARU', 3, 'Šablony útvarů',
            '<form><securityTags><securitytag name="GLOBALNI.SABLONY_UTVARU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditSablonyUtvaru', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITSABLONYUTVARU', 3, 'Šablona útvaru',
            '<form><securityTags><securitytag name="GLOBALNI.SABLONY_UTVARU"/><securitytag name="GLOBALNI.SABLONY_UTVARU" page="tsPolozkySablony"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloEditPolozkySablonyUtvaru', 'MODULES.GLOBALNI.GLOBALNI.TGLOEDITPOLOZKYSABLONYUTVARU', 3, 'Položky šablony útvaru',
            '<form><securityTags><securitytag name="GLOBALNI.SABLONY_UTVARU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloSablonyUtvaru', 'MODULES.GLOBALNI.GLOBALNI.TGLOSABLONYUTVARU', 3, 'Aplikace šablony položek útvaru na vybrané útvary',
            '<form><securityTags><securitytag name="GLOBALNI.SABLONY_UTVARU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloPolozkyUtvaruSablona', 'MODULES.GLOBALNI.GLOBALNI.TGLOPOLOZKYUTVARUSABLONA', 3, 'Aplikace položek útvaru na vybranou šablonu',
            '<form><securityTags><securitytag name="GLOBALNI.SABLONY_UTVARU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TGloGridSeznamUtvaruAPolozek', 'MODULES.GLOBALNI.GLOBALNI.TGLOGRIDSEZNAMUTVARUAPOLOZEK', 3, 'Seznam útvarů a položek útvarů',
            '<form><securityTags><securitytag name="GLOBALNI.UTVARY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraDatumMoje', 'MODULES.GLOBALNI.GLOBALNI.TFRADATUMMOJE', 3, 'Tisk k datu a druh kontaktů',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraDatumOdDatumDo', 'MODULES.GLOBALNI.GLOBALNI.TFRADATUMODDATUMDO', 3, 'Období',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraDatumOdDatumDoMoje', 'MODULES.GLOBALNI.GLOBALNI.TFRADATUMODDATUMDOMOJE', 3, 'Období a druh kontaktů',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraDatumOdDatumDoPocet', 'MODULES.GLOBALNI.GLOBALNI.TFRADATUMODDATUMDOPOCET', 3, 'Období a počet hovorů',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraDatumOdDatumDoSub', 'MODULES.GLOBALNI.GLOBALNI.TFRADATUMODDATUMDOSUB', 3, 'Období a subjekty',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraDatumOdDatumDoSubjekt', 'MODULES.GLOBALNI.GLOBALNI.TFRADATUMODDATUMDOSUBJEKT', 3, 'Období a volající subjekty',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraDatumOdDatumDoTelefon', 'MODULES.GLOBALNI.GLOBALNI.TFRADATUMODDATUMDOTELEFON', 3, 'Období a telefonní čísla',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraDatumOdDatumDoTelefonPocet', 'MODULES.GLOBALNI.GLOBALNI.TFRADATUMODDATUMDOTELEFONPOCET', 3, 'Období, telefonní čísla a počet záznamů',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraDatumOdDoTelefonCas', 'MODULES.GLOBALNI.GLOBALNI.TFRADATUMODDOTELEFONCAS', 3, 'Období, čas a telefonní čísla',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraDatumOdDoTelefonPob', 'MODULES.GLOBALNI.GLOBALNI.TFRADATUMODDOTELEFONPOB', 3, 'Období, telefonní čísla a pobočky',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraDatumOdDoTelefonPocetPob', 'MODULES.GLOBALNI.GLOBALNI.TFRADATUMODDOTELEFONPOCETPOB', 3, 'Období, telefonní čísla, pobočky a počet záznamů',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraDatumOdDoUtvar', 'MODULES.GLOBALNI.GLOBALNI.TFRADATUMODDOUTVAR', 3, 'Období a útvary',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraDatumOdDoOsoby', 'MODULES.GLOBALNI.GLOBALNI.TFRADATUMODDOOSOBY', 3, 'Období a osoby',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraFirmy', 'MODULES.GLOBALNI.GLOBALNI.TFRAFIRMY', 3, 'Kontakty',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraMojeKontakty', 'MODULES.GLOBALNI.GLOBALNI.TFRAMOJEKONTAKTY', 3, 'Moje kontakty',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraOsoby', 'MODULES.GLOBALNI.GLOBALNI.TFRAOSOBY', 3, 'Firemní kontakty',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraUtvar', 'MODULES.GLOBALNI.GLOBALNI.TFRAUTVAR', 3, 'Útvary',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.globalni.globalni.TfraUtvarPolozka', 'MODULES.GLOBALNI.GLOBALNI.TFRAUTVARPOLOZKA', 3, 'Útvary a položky',
            '<form/>') MATCHING (NAME_KEY);
COMMIT WORK;

-- The registers' tables and their security tags: the database checks the tags' rights on writes.
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_FIRMY', 'modules.globalni.globalni.KONTAKTY') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_OSOBY', 'modules.globalni.globalni.OSOBY') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_TELEFONY_FIREMNI', 'modules.globalni.globalni.TELEFONNI_CISLA') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_OBCE', 'modules.globalni.globalni.OBCE') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_OBCE_PSC', 'modules.globalni.globalni.OBCE') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_TITULY', 'modules.globalni.globalni.TITULY') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_KRAJE', 'modules.globalni.globalni.KRAJE') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_TYPY_ADRES', 'modules.globalni.globalni.TYPY_ADRES') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_TYPY_FIREM', 'modules.globalni.globalni.TYPY_FIREM') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_TYPY_TELEFONU', 'modules.globalni.globalni.TYPY_TELEFONNICH_CISEL') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_ZEME', 'modules.globalni.globalni.ZEME') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_MERNE_JEDNOTKY', 'modules.globalni.globalni.MERNE_JEDNOTKY') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_STATNI_SVATKY', 'modules.globalni.globalni.STATNI_SVATKY') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_UTVARY', 'modules.globalni.globalni.UTVARY') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_POLOZKY_UTVARU', 'modules.globalni.globalni.POLOZKY_UTVARU') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_SKUPINY_UTVARU', 'modules.globalni.globalni.SKUPINY_UTVARU') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_DRUHY_POLOZEK_UTVARU', 'modules.globalni.globalni.DRUHY_POLOZEK_UTVARU') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_SABLONY_UTVARU', 'modules.globalni.globalni.SABLONY_UTVARU') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('GLO_POLOZKY_SABLON_UTVARU', 'modules.globalni.globalni.SABLONY_UTVARU') MATCHING (TABLE_NAME);
COMMIT WORK;
