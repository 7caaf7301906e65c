-- Code lists of the trade registers that come with every company database.
INSERT INTO OBV_PRODUKTY (NAZEV) VALUES ('Kestrovan IS');
INSERT INTO OBV_PRODUKTY (NAZEV) VALUES ('Docházka');
INSERT INTO OBV_KATEGORIE (NAZEV) VALUES ('Licence');
INSERT INTO OBV_KATEGORIE (NAZEV) VALUES ('Služby');
INSERT INTO OBV_FORMY_UHRADY (DRUH_PLATBY, PREDCISLI, CISLO_UCTU, KOD_BANKY, KONST_SYMBOL, POPIS)
    VALUES ('Převodem', NULL, '1234567890', '0100', '0308', 'Platba převodem na účet');
INSERT INTO OBV_FORMY_UHRADY (DRUH_PLATBY, PREDCISLI, CISLO_UCTU, KOD_BANKY, KONST_SYMBOL, POPIS)
    VALUES ('Dobírkou', NULL, NULL, NULL, NULL, 'Platba při převzetí zásilky');
COMMIT WORK;

-- Orders are documents numbered in books of their own type.
UPDATE OR INSERT INTO SYS$BOOKS_TYPES (NAME, DESCRIPTION, TABLE_NAME, DEF_CODE, DEF_DOC_NO_MASK)
    VALUES ('Objednávky', 'Objednávky zákazníků', 'OBV_OBJEDNAVKY', 'OBJ', 'OBJ{RRRR}/####')
    MATCHING (TABLE_NAME);
-- Orders stay in the first record state; the list filters them by it.
UPDATE OR INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME) VALUES ('OBV_OBJEDNAVKY') MATCHING (TABLE_NAME);
COMMIT WORK;
