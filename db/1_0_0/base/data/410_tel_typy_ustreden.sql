-- The PBX types a company database starts with: how the common kinds of PBX output are read (the
-- call format description of each type) and the serial settings the PBX editor proposes for it.
UPDATE OR INSERT INTO TEL_TYPY_USTREDEN (NAZEV, NASTAVENI)
    VALUES ('Ústředna s tiskovým výstupem', {{blob:pbx_tiskovy_vystup.xml}}) MATCHING (NAZEV);
UPDATE OR INSERT INTO TEL_TYPY_USTREDEN (NAZEV, NASTAVENI)
    VALUES ('Ústředna s výstupem v pevných sloupcích', {{blob:pbx_pevne_sloupce.xml}}) MATCHING (NAZEV);
UPDATE OR INSERT INTO TEL_TYPY_USTREDEN (NAZEV, NASTAVENI)
    VALUES ('Ústředna s vlastní databází (ODBC)', {{blob:pbx_databaze_odbc.xml}}) MATCHING (NAZEV);
COMMIT WORK;
