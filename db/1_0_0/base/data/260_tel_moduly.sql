-- The module "telefony" in the resource domain "modules": the module node, the descriptor, one node
-- per form class with the security tag it declares, and the security tags. Every right of the
-- module is granted but bit 32 (acting for others: every user's calls, numbers and contacts), which
-- ordinary users get only from the rights administration; administrators hold every right.
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony', 'MODULES.TELEFONY', 1, 'Telefony', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.SABLONY_VYUCTOVANI', 'MODULES.TELEFONY.TELEFONY.SABLONY_VYUCTOVANI', 9, 'Šablony vyúčtování', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.LIMITY_HOVORU', 'MODULES.TELEFONY.TELEFONY.LIMITY_HOVORU', 9, 'Limity hovorů', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.CASOVE_INTERVALY', 'MODULES.TELEFONY.TELEFONY.CASOVE_INTERVALY', 9, 'Časové intervaly', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.UZEMNI_PREDVOLBY', 'MODULES.TELEFONY.TELEFONY.UZEMNI_PREDVOLBY', 9, 'Územní předvolby', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.TYPY_UHRAD', 'MODULES.TELEFONY.TELEFONY.TYPY_UHRAD', 9, 'Typy úhrad', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.SABLONY_K_SUBJEKTUM', 'MODULES.TELEFONY.TELEFONY.SABLONY_K_SUBJEKTUM', 9, 'Šablony k subjektům', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony', 'MODULES.TELEFONY.TELEFONY', 4, 'Telefony',
            {{blob:telefony_modul.xml}}) MATCHING (NAME_KEY);

UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.USTREDNY', 'MODULES.TELEFONY.TELEFONY.USTREDNY', 9, 'Ústředny', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.PROVOZOVATELE', 'MODULES.TELEFONY.TELEFONY.PROVOZOVATELE', 9, 'Provozovatelé', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.POBOCKY_K_SUBJEKTUM', 'MODULES.TELEFONY.TELEFONY.POBOCKY_K_SUBJEKTUM', 9, 'Pobočky k subjektům', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.PREHLED_HOVORU', 'MODULES.TELEFONY.TELEFONY.PREHLED_HOVORU', 9, 'Přehled hovorů', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.AKTIVNI_CISLA', 'MODULES.TELEFONY.TELEFONY.AKTIVNI_CISLA', 9, 'Aktivní čísla', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.HOVORY_OD_OPERATORU', 'MODULES.TELEFONY.TELEFONY.HOVORY_OD_OPERATORU', 9, 'Hovory od operátorů', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.HOVORY_Z_USTREDNY', 'MODULES.TELEFONY.TELEFONY.HOVORY_Z_USTREDNY', 9, 'Hovory z ústředny', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.PLATCI', 'MODULES.TELEFONY.TELEFONY.PLATCI', 9, 'Plátci hovorného', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.PREPOCET', 'MODULES.TELEFONY.TELEFONY.PREPOCET', 9, 'Přepočet hovorů', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.PLATBY', 'MODULES.TELEFONY.TELEFONY.PLATBY', 9, 'Platby za hovorné', -1) MATCHING (NAME_KEY);

UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridUstredny', 'MODULES.TELEFONY.TELEFONY.TTELGRIDUSTREDNY', 3, 'Ústředny',
            '<form><securityTags><securitytag name="TELEFONY.USTREDNY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridProvozovatele', 'MODULES.TELEFONY.TELEFONY.TTELGRIDPROVOZOVATELE', 3, 'Provozovatelé',
            '<form><securityTags><securitytag name="TELEFONY.PROVOZOVATELE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditProvozovatele', 'MODULES.TELEFONY.TELEFONY.TTELEDITPROVOZOVATELE', 3, 'Provozovatelé',
            '<form><securityTags><securitytag name="TELEFONY.PROVOZOVATELE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridPobockyKSubjektum', 'MODULES.TELEFONY.TELEFONY.TTELGRIDPOBOCKYKSUBJEKTUM', 3, 'Pobočky k subjektům',
            '<form><securityTags><securitytag name="TELEFONY.POBOCKY_K_SUBJEKTUM"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridPrehledHovoru', 'MODULES.TELEFONY.TELEFONY.TTELGRIDPREHLEDHOVORU', 3, 'Přehled všech hovorů',
            '<form><securityTags><securitytag name="TELEFONY.PREHLED_HOVORU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridVolanoZCisel', 'MODULES.TELEFONY.TELEFONY.TTELGRIDVOLANOZCISEL', 3, 'Přehled aktivních čísel',
            '<form><securityTags><securitytag name="TELEFONY.AKTIVNI_CISLA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridDatoveVyuctovani', 'MODULES.TELEFONY.TELEFONY.TTELGRIDDATOVEVYUCTOVANI', 3, 'Hovory od operátorů',
            '<form><securityTags><securitytag name="TELEFONY.HOVORY_OD_OPERATORU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridHovoryZUstredny', 'MODULES.TELEFONY.TELEFONY.TTELGRIDHOVORYZUSTREDNY', 3, 'Hovory z ústředny',
            '<form><securityTags><securitytag name="TELEFONY.HOVORY_Z_USTREDNY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridPlatci', 'MODULES.TELEFONY.TELEFONY.TTELGRIDPLATCI', 3, 'Plátci hovorného',
            '<form><securityTags><securitytag name="TELEFONY.PLATCI"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridPlatby', 'MODULES.TELEFONY.TELEFONY.TTELGRIDPLATBY', 3, 'Platby za hovorné',
            '<form><securityTags><securitytag name="TELEFONY.PLATBY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelPrepocitavaniHovoru', 'MODULES.TELEFONY.TELEFONY.TTELPREPOCITAVANIHOVORU', 3, 'Přepočet hovorů',
            '<form menu="1"><securityTags><securitytag name="TELEFONY.PREPOCET"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridSablonyVyuctovani', 'MODULES.TELEFONY.TELEFONY.TTELGRIDSABLONYVYUCTOVANI', 3, 'Šablony vyúčtování hovorného',
            '<form><securityTags><securitytag name="TELEFONY.SABLONY_VYUCTOVANI"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridOmezeniOstHovoru', 'MODULES.TELEFONY.TELEFONY.TTELGRIDOMEZENIOSTHOVORU', 3, 'Limity hovorů',
            '<form><securityTags><securitytag name="TELEFONY.LIMITY_HOVORU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridCasoveIntervaly', 'MODULES.TELEFONY.TELEFONY.TTELGRIDCASOVEINTERVALY', 3, 'Časové intervaly',
            '<form><securityTags><securitytag name="TELEFONY.CASOVE_INTERVALY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridUzemniPredvolby', 'MODULES.TELEFONY.TELEFONY.TTELGRIDUZEMNIPREDVOLBY', 3, 'Územní předvolby',
            '<form><securityTags><securitytag name="TELEFONY.UZEMNI_PREDVOLBY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridTypyUhrad', 'MODULES.TELEFONY.TELEFONY.TTELGRIDTYPYUHRAD', 3, 'Typy úhrad',
            '<form><securityTags><securitytag name="TELEFONY.TYPY_UHRAD"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridParametryVyuctovaniHovoru', 'MODULES.TELEFONY.TELEFONY.TTELGRIDPARAMETRYVYUCTOVANIHOVORU', 3, 'Šablony vyúčtování k subjektům',
            '<form><securityTags><securitytag name="TELEFONY.SABLONY_K_SUBJEKTUM"/></securityTags></form>') MATCHING (NAME_KEY);

-- The imports of calls and the windows they open.
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.IMPORT_OD_OPERATORA', 'MODULES.TELEFONY.TELEFONY.IMPORT_OD_OPERATORA', 9, 'Načtení hovorů od operátora', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.IMPORT_Z_USTREDNY', 'MODULES.TELEFONY.TELEFONY.IMPORT_Z_USTREDNY', 9, 'Načtení hovorů z ústředny', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelImportHovoru', 'MODULES.TELEFONY.TELEFONY.TTELIMPORTHOVORU', 3, 'Načtení hovorů od operátora',
            '<form menu="1"><securityTags><securitytag name="TELEFONY.IMPORT_OD_OPERATORA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelImportZUstredny', 'MODULES.TELEFONY.TELEFONY.TTELIMPORTZUSTREDNY', 3, 'Načtení hovorů z ústředny',
            '<form menu="1"><securityTags><securitytag name="TELEFONY.IMPORT_Z_USTREDNY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelInformaceImportuHovoru', 'MODULES.TELEFONY.TELEFONY.TTELINFORMACEIMPORTUHOVORU', 3, 'Informace o importu hovorů',
            '<form><securityTags><securitytag name="TELEFONY.IMPORT_OD_OPERATORA"/><securitytag name="TELEFONY.IMPORT_Z_USTREDNY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelDlgZadaniTelefonnihoCisla', 'MODULES.TELEFONY.TELEFONY.TTELDLGZADANITELEFONNIHOCISLA', 3, 'Zadání telefonního čísla',
            '<form><securityTags><securitytag name="TELEFONY.IMPORT_OD_OPERATORA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditDatoveVyuctovani', 'MODULES.TELEFONY.TELEFONY.TTELEDITDATOVEVYUCTOVANI', 3, 'Hovory od operátorů',
            '<form><securityTags><securitytag name="TELEFONY.HOVORY_OD_OPERATORU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditOmezeniOstHovoru', 'MODULES.TELEFONY.TELEFONY.TTELEDITOMEZENIOSTHOVORU', 3, 'Limity hovorů',
            '<form><securityTags><securitytag name="TELEFONY.LIMITY_HOVORU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditPobockyKSubjektum', 'MODULES.TELEFONY.TELEFONY.TTELEDITPOBOCKYKSUBJEKTUM', 3, 'Pobočky k subjektům',
            '<form><securityTags><securitytag name="TELEFONY.POBOCKY_K_SUBJEKTUM"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditUzemniPredvolby', 'MODULES.TELEFONY.TELEFONY.TTELEDITUZEMNIPREDVOLBY', 3, 'Územní předvolby',
            '<form><securityTags><securitytag name="TELEFONY.UZEMNI_PREDVOLBY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditSablonyVyuctovani', 'MODULES.TELEFONY.TELEFONY.TTELEDITSABLONYVYUCTOVANI', 3, 'Šablony vyúčtování hovorného',
            '<form><securityTags><securitytag name="TELEFONY.SABLONY_VYUCTOVANI"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditCasoveIntervaly', 'MODULES.TELEFONY.TELEFONY.TTELEDITCASOVEINTERVALY', 3, 'Časové intervaly',
            '<form><securityTags><securitytag name="TELEFONY.CASOVE_INTERVALY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditCasovyInterval', 'MODULES.TELEFONY.TELEFONY.TTELEDITCASOVYINTERVAL', 3, 'Časový interval',
            '<form><securityTags><securitytag name="TELEFONY.CASOVE_INTERVALY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditParametryVyuctovaniHovoru', 'MODULES.TELEFONY.TELEFONY.TTELEDITPARAMETRYVYUCTOVANIHOVORU', 3, 'Šablony vyúčtování k subjektům',
            '<form><securityTags><securitytag name="TELEFONY.SABLONY_K_SUBJEKTUM"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditSablonakVolajicimu', 'MODULES.TELEFONY.TELEFONY.TTELEDITSABLONAKVOLAJICIMU', 3, 'Přiřazení šablony k subjektu',
            '<form><securityTags><securitytag name="TELEFONY.SABLONY_K_SUBJEKTUM"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditVyjimkaKSubjektu', 'MODULES.TELEFONY.TELEFONY.TTELEDITVYJIMKAKSUBJEKTU', 3, 'Výjimka u subjektu',
            '<form><securityTags><securitytag name="TELEFONY.SABLONY_K_SUBJEKTUM"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditUstredny', 'MODULES.TELEFONY.TELEFONY.TTELEDITUSTREDNY', 3, 'Ústředny',
            '<form><securityTags><securitytag name="TELEFONY.USTREDNY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditLinky', 'MODULES.TELEFONY.TELEFONY.TTELEDITLINKY', 3, 'Linka ústředny',
            '<form><securityTags><securitytag name="TELEFONY.USTREDNY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditPobocka', 'MODULES.TELEFONY.TELEFONY.TTELEDITPOBOCKA', 3, 'Pobočka',
            '<form><securityTags><securitytag name="TELEFONY.USTREDNY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditPlatciOsoby', 'MODULES.TELEFONY.TELEFONY.TTELEDITPLATCIOSOBY', 3, 'Plátci hovorného',
            '<form><securityTags><securitytag name="TELEFONY.PLATCI"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditVolajiciKPlatcum', 'MODULES.TELEFONY.TELEFONY.TTELEDITVOLAJICIKPLATCUM', 3, 'Přiřazení subjektu k plátci',
            '<form><securityTags><securitytag name="TELEFONY.PLATCI"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditPlatby', 'MODULES.TELEFONY.TELEFONY.TTELEDITPLATBY', 3, 'Platby za hovorné',
            '<form><securityTags><securitytag name="TELEFONY.PLATBY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelHromadneZalozeniPlateb', 'MODULES.TELEFONY.TELEFONY.TTELHROMADNEZALOZENIPLATEB', 3, 'Hromadné založeni plateb',
            '<form><securityTags><securitytag name="TELEFONY.PLATBY"/></securityTags></form>') MATCHING (NAME_KEY);

-- Every user's own phone numbers and contacts.
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.MOJE_TELEFONNI_CISLA', 'MODULES.TELEFONY.TELEFONY.MOJE_TELEFONNI_CISLA', 9, 'Moje telefonní čísla', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.telefony.telefony.MOJE_KONTAKTY', 'MODULES.TELEFONY.TELEFONY.MOJE_KONTAKTY', 9, 'Moje kontakty', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridMojeTelefony', 'MODULES.TELEFONY.TELEFONY.TTELGRIDMOJETELEFONY', 3, 'Moje telefonní čísla',
            '<form><securityTags><securitytag name="TELEFONY.MOJE_TELEFONNI_CISLA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelGridMojeOsoby', 'MODULES.TELEFONY.TELEFONY.TTELGRIDMOJEOSOBY', 3, 'Moje kontakty',
            '<form><securityTags><securitytag name="TELEFONY.MOJE_KONTAKTY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditMojeTelefony', 'MODULES.TELEFONY.TELEFONY.TTELEDITMOJETELEFONY', 3, 'Moje telefonní čísla',
            '<form><securityTags><securitytag name="TELEFONY.MOJE_TELEFONNI_CISLA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditMojeOsoby', 'MODULES.TELEFONY.TELEFONY.TTELEDITMOJEOSOBY', 3, 'Moje kontakty',
            '<form><securityTags><securitytag name="TELEFONY.MOJE_KONTAKTY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TTelEditPrirazeniTelefonMojeOsoba', 'MODULES.TELEFONY.TELEFONY.TTELEDITPRIRAZENITELEFONMOJEOSOBA', 3, 'Přiřazení moje kontakty - moje tel. čísla',
            '<form><securityTags></securityTags></form>') MATCHING (NAME_KEY);
COMMIT WORK;


-- Payments are registered, checked (which closes their calls) and closed.
UPDATE OR INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME, SUP_REGISTERED, SUP_CONTROLLED, SUP_CLOSED)
    VALUES ('TEL_PLATBY', 1, 1, 1) MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_DESCRIPTIONS (TABLE_NAME, DESCRIPTION) VALUES ('TEL_PLATBY', 'Telefonní platby') MATCHING (TABLE_NAME);
COMMIT WORK;

-- The rights on a payment are those of the payments' tag: its state change and its confirmation
-- check them there, in the editor and in the list alike.
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME)
    VALUES ('TEL_PLATBY', 'modules.telefony.telefony.PLATBY') MATCHING (TABLE_NAME);
COMMIT WORK;

-- The book type of the payments, under a key of the module's own range (the generator serves the
-- administrators' types).
UPDATE OR INSERT INTO SYS$BOOKS_TYPES (ID, NAME, DESCRIPTION, TABLE_NAME, DEF_CODE, DEF_DOC_NO_MASK)
    VALUES (700, 'Platby za hovorné', 'Platby plátců za hovorné', 'TEL_PLATBY', 'TP', 'TP-{RRRR}/####')
    MATCHING (TABLE_NAME);
-- The report parameter frames of the module: a report of another window finds their package here.
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TfraDatumOdDatumDoPlatce', 'MODULES.TELEFONY.TELEFONY.TFRADATUMODDATUMDOPLATCE', 3, 'Období a plátci',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TfraDatumOdDatumDoPlatceDetail', 'MODULES.TELEFONY.TELEFONY.TFRADATUMODDATUMDOPLATCEDETAIL', 3, 'Období, plátci a rozpis',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TfraDatumOdDatumDoTelefonGraf', 'MODULES.TELEFONY.TELEFONY.TFRADATUMODDATUMDOTELEFONGRAF', 3, 'Období, telefonní čísla a graf',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TfraDatumOdDoSubInterval', 'MODULES.TELEFONY.TELEFONY.TFRADATUMODDOSUBINTERVAL', 3, 'Období, subjekty a časové intervaly',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TfraDatumOdDatumDoVolany', 'MODULES.TELEFONY.TELEFONY.TFRADATUMODDATUMDOVOLANY', 3, 'Období a volaná čísla',
            '<form/>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.telefony.telefony.TfraDatumOdDoTelefonGrafPob', 'MODULES.TELEFONY.TELEFONY.TFRADATUMODDOTELEFONGRAFPOB', 3, 'Období, čísla nebo pobočky a graf',
            '<form/>') MATCHING (NAME_KEY);
COMMIT WORK;

-- How the module uses units and their items (the database settings' module grid).
EXECUTE PROCEDURE P_SYS$SETTINGS_WRITE('MODULES.TELEFONY.UTVARY', '2', NULL);
COMMIT WORK;
