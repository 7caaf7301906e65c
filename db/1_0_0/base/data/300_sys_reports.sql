-- The report icons, the report folders and the stored reports the windows run: the shared
-- registers' reports (folder "Globalni"), the telephony reports of the subjects' list (folder
-- "Telefony") and a sample list of firms by firm type (folder "Registry"). Each report names the
-- parameter frame that asks for its parameters.
UPDATE OR INSERT INTO SYS$REPORT_ICONS (NAME, ICON) VALUES ('Sestava', {{blob:report_icon_sestava.ico}}) MATCHING (NAME);
UPDATE OR INSERT INTO SYS$REPORT_ICONS (NAME, ICON) VALUES ('Graf', {{blob:report_icon_graf.ico}}) MATCHING (NAME);

UPDATE OR INSERT INTO SYS$REPORT_FOLDERS (NAME, CAPTION, ID_PARENT, ID_ICON)
    VALUES ('Registry', 'Ukázkové sestavy', NULL, (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'))
    MATCHING (NAME, ID_PARENT);
UPDATE OR INSERT INTO SYS$REPORT_FOLDERS (NAME, CAPTION, ID_PARENT, ID_ICON)
    VALUES ('Globalni', 'Společné registry', NULL, (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'))
    MATCHING (NAME, ID_PARENT);
UPDATE OR INSERT INTO SYS$REPORT_FOLDERS (NAME, CAPTION, ID_PARENT, ID_ICON)
    VALUES ('Telefony', 'Telefony', NULL, (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'))
    MATCHING (NAME, ID_PARENT);

UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Registry' AND ID_PARENT IS NULL), 'SeznamFirem',
            'Seznam firem podle typu', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 1,
            {{blob:report_seznam_firem.xml}}, {{blob:report_seznam_firem.ini}})
    MATCHING (ID_FOLDER, NAME);

UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Globalni' AND ID_PARENT IS NULL), 'KartaFirmy',
            'Karta firmy', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraFirmy', 1,
            {{blob:report_karta_firmy.xml}}, {{blob:report_karta_firmy.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Globalni' AND ID_PARENT IS NULL), 'SeznamFiremJednoradkovy',
            'Seznam firem', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraFirmy', 1,
            {{blob:report_seznam_firem_jednoradkovy.xml}}, {{blob:report_seznam_firem_jednoradkovy.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Globalni' AND ID_PARENT IS NULL), 'SeznamFiremViceradkovy',
            'Seznam firem podrobný', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraFirmy', 1,
            {{blob:report_seznam_firem_viceradkovy.xml}}, {{blob:report_seznam_firem_viceradkovy.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Globalni' AND ID_PARENT IS NULL), 'KartaOsoby',
            'Karta osoby', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraOsoby', 1,
            {{blob:report_karta_osoby.xml}}, {{blob:report_karta_osoby.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Globalni' AND ID_PARENT IS NULL), 'SeznamOsobJednoradkovy',
            'Seznam osob', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraOsoby', 1,
            {{blob:report_seznam_osob_jednoradkovy.xml}}, {{blob:report_seznam_osob_jednoradkovy.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Globalni' AND ID_PARENT IS NULL), 'SeznamOsobViceradkovy',
            'Seznam osob podrobný', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraOsoby', 1,
            {{blob:report_seznam_osob_viceradkovy.xml}}, {{blob:report_seznam_osob_viceradkovy.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Globalni' AND ID_PARENT IS NULL), 'SeznamSubjektuATelefonuDatum',
            'Jmenný telefonní seznam', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumMoje', 1,
            {{blob:report_seznam_subjektu_a_telefonu_datum.xml}}, {{blob:report_seznam_subjektu_a_telefonu_datum.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Globalni' AND ID_PARENT IS NULL), 'SeznamSubjektuATelefonuObdobi',
            'Historie přiřazení telefonních čísel dle subjektů', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumOdDatumDoMoje', 1,
            {{blob:report_seznam_subjektu_a_telefonu_obdobi.xml}}, {{blob:report_seznam_subjektu_a_telefonu_obdobi.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Globalni' AND ID_PARENT IS NULL), 'SeznamTelefonuASubjektuDatum',
            'Telefonní seznam', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumMoje', 1,
            {{blob:report_seznam_telefonu_a_subjektu_datum.xml}}, {{blob:report_seznam_telefonu_a_subjektu_datum.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Globalni' AND ID_PARENT IS NULL), 'SeznamTelefonuASubjektuObdobi',
            'Historie přiřazení telefonních čísel', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumOdDatumDoTelefon', 1,
            {{blob:report_seznam_telefonu_a_subjektu_obdobi.xml}}, {{blob:report_seznam_telefonu_a_subjektu_obdobi.ini}})
    MATCHING (ID_FOLDER, NAME);

UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'DetailniSeznamPlateb',
            'Detailní seznam plateb', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumOdDatumDoPlatce', 1,
            {{blob:report_detailni_seznam_plateb.xml}}, {{blob:report_detailni_seznam_plateb.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'PrehledPlateb',
            'Přehled plateb zaměstnance', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumOdDatumDoPlatce', 1,
            {{blob:report_prehled_plateb.xml}}, {{blob:report_prehled_plateb.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'SeznamPlatcuAPlateb',
            'Seznam plátců a plateb', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumOdDatumDoPlatce', 1,
            {{blob:report_seznam_platcu_a_plateb.xml}}, {{blob:report_seznam_platcu_a_plateb.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'UhradyDleSubjektu',
            'Úhrady dle subjektů', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumOdDatumDoSub', 1,
            {{blob:report_uhrady_dle_subjektu.xml}}, {{blob:report_uhrady_dle_subjektu.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'UhradyDleTelefonuSubjektu',
            'Úhrady dle telefonních čísel subjektů', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumOdDatumDoSub', 1,
            {{blob:report_uhrady_dle_telefonu_subjektu.xml}}, {{blob:report_uhrady_dle_telefonu_subjektu.ini}})
    MATCHING (ID_FOLDER, NAME);
-- The listing by the payers' numbers, in detail or summed, as its frame asks.
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'DetailniRozpisPlatebDleTelefonu',
            'Detailní rozpis plateb dle telefonních čísel', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumOdDatumDoPlatceDetail', 1,
            {{blob:report_detailni_rozpis_plateb_dle_telefonu.xml}}, {{blob:report_detailni_rozpis_plateb_dle_telefonu.ini}})
    MATCHING (ID_FOLDER, NAME);
-- The user's own contacts, from the list "Moje kontakty".
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Globalni' AND ID_PARENT IS NULL), 'KartaMojeKontakty',
            'Karta „Moje kontakty“', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraMojeKontakty', 1,
            {{blob:report_karta_moje_kontakty.xml}}, {{blob:report_karta_moje_kontakty.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Globalni' AND ID_PARENT IS NULL), 'SeznamKontaktuJednoradkovy',
            'Seznam kontaktů', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraMojeKontakty', 1,
            {{blob:report_seznam_kontaktu_jednoradkovy.xml}}, {{blob:report_seznam_kontaktu_jednoradkovy.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Globalni' AND ID_PARENT IS NULL), 'SeznamKontaktuViceradkovy',
            'Seznam kontaktů podrobný', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraMojeKontakty', 1,
            {{blob:report_seznam_kontaktu_viceradkovy.xml}}, {{blob:report_seznam_kontaktu_viceradkovy.ini}})
    MATCHING (ID_FOLDER, NAME);
-- The reports of the calls the call overview and the operators' statements print: payments and
-- costs by numbers, operators and months, and the charts of the busiest days and hours, the months,
-- the operators and the time intervals.
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'UhradyDleTelefonu',
            'Úhrady dle telefonních čísel', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumOdDatumDoTelefon', 1,
            {{blob:report_uhrady_dle_telefonu.xml}}, {{blob:report_uhrady_dle_telefonu.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'NakladyDleOperatoruACisel',
            'Náklady dle operátorů a telefonních čísel', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumOdDatumDoTelefon', 1,
            {{blob:report_naklady_dle_operatoru_a_cisel.xml}}, {{blob:report_naklady_dle_operatoru_a_cisel.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'NakladyVlastniANevlastni',
            'Souhrn vlastních nákladů a nákladů hrazených subjekty', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumOdDatumDoSub', 1,
            {{blob:report_naklady_vlastni_a_nevlastni.xml}}, {{blob:report_naklady_vlastni_a_nevlastni.ini}})
    MATCHING (ID_FOLDER, NAME);
-- The longest and the dearest calls and the numbers called most, as the operators' statements print them.
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'NejdelsiHovory',
            'Nejdelší hovory', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumOdDatumDoTelefon', 1,
            {{blob:report_nejdelsi_hovory.xml}}, {{blob:report_nejdelsi_hovory.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'NejnakladnejsiHovory',
            'Nejnákladnější hovory', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumOdDatumDoTelefon', 1,
            {{blob:report_nejnakladnejsi_hovory.xml}}, {{blob:report_nejnakladnejsi_hovory.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'NejvolanejsiCisla',
            'Nejvolanější čísla', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 'TfraDatumOdDatumDoTelefon', 1,
            {{blob:report_nejvolanejsi_cisla.xml}}, {{blob:report_nejvolanejsi_cisla.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'GrafNejrusnejsiDen',
            'Graf nejrušnější den', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Graf'), 'TfraDatumOdDoTelefonGrafPob', 1,
            {{blob:report_graf_nejrusnejsi_den.xml}}, {{blob:report_graf_nejrusnejsi_den.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'GrafNejrusnejsiHodina',
            'Graf nejrušnější hodina', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Graf'), 'TfraDatumOdDoTelefonGrafPob', 1,
            {{blob:report_graf_nejrusnejsi_hodina.xml}}, {{blob:report_graf_nejrusnejsi_hodina.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'GrafSumarizaceHovoru',
            'Graf sumarizace hovorů', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Graf'), 'TfraDatumOdDatumDoTelefonGraf', 1,
            {{blob:report_graf_sumarizace_hovoru.xml}}, {{blob:report_graf_sumarizace_hovoru.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'UhradyDleSubjektuAIntervalu',
            'Grafy úhrad dle subjektů a časových intervalů', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Graf'), 'TfraDatumOdDoSubInterval', 1,
            {{blob:report_uhrady_dle_subjektu_a_intervalu.xml}}, {{blob:report_uhrady_dle_subjektu_a_intervalu.ini}})
    MATCHING (ID_FOLDER, NAME);
UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, FRAME_NAME, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Telefony' AND ID_PARENT IS NULL), 'GrafNakladyDleOperatoru',
            'Graf náklady dle operátorů', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Graf'), 'TfraDatumOdDatumDoTelefonGraf', 1,
            {{blob:report_graf_naklady_dle_operatoru.xml}}, {{blob:report_graf_naklady_dle_operatoru.ini}})
    MATCHING (ID_FOLDER, NAME);
