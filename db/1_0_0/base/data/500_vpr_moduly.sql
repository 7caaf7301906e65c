-- The module "workreports" in the resource domain "modules": the module node (its rights; bit 32 is
-- the right to work with other workers' records), the descriptor, one node per form class with the
-- security tag it declares, and the security tags. Until the rights administration grants them per
-- user, every right of the module is granted.
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.workreports', 'MODULES.WORKREPORTS', 1, 'Výkazy práce', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports', 'MODULES.WORKREPORTS.WORKREPORTS', 4, 'Výkazy práce',
            {{blob:workreports_modul.xml}}) MATCHING (NAME_KEY);

UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.workreports.workreports.WORKREPORTS', 'MODULES.WORKREPORTS.WORKREPORTS.WORKREPORTS', 9, 'Výkaz práce', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.workreports.workreports.FORMULARE_VYKAZU_PRACE', 'MODULES.WORKREPORTS.WORKREPORTS.FORMULARE_VYKAZU_PRACE', 9, 'Formuláře výkazů práce', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.workreports.workreports.FORMULARE_VYKAZU_PRACE_MESICNI', 'MODULES.WORKREPORTS.WORKREPORTS.FORMULARE_VYKAZU_PRACE_MESICNI', 9, 'Formuláře měsíčních výkazů práce', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.workreports.workreports.MIMOPRACOVNI_PRIZNAKY', 'MODULES.WORKREPORTS.WORKREPORTS.MIMOPRACOVNI_PRIZNAKY', 9, 'Mimopracovní příznaky', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.workreports.workreports.ZDROJE_DAT', 'MODULES.WORKREPORTS.WORKREPORTS.ZDROJE_DAT', 9, 'Datové zdroje výkazu práce', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.workreports.workreports.PRISLUSNOST_PRACOVNIKU', 'MODULES.WORKREPORTS.WORKREPORTS.PRISLUSNOST_PRACOVNIKU', 9, 'Příslušnost pracovníků', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.workreports.workreports.SAZBY_PRACOVNIKU', 'MODULES.WORKREPORTS.WORKREPORTS.SAZBY_PRACOVNIKU', 9, 'Sazby pracovníků', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.workreports.workreports.OBLIBENE_CINNOSTI', 'MODULES.WORKREPORTS.WORKREPORTS.OBLIBENE_CINNOSTI', 9, 'Oblíbené činnosti', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.workreports.workreports.PRACOVNI_DOBA', 'MODULES.WORKREPORTS.WORKREPORTS.PRACOVNI_DOBA', 9, 'Pracovní doba', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.workreports.workreports.PRACOVNI_DOBA_PRACOVNIKU', 'MODULES.WORKREPORTS.WORKREPORTS.PRACOVNI_DOBA_PRACOVNIKU', 9, 'Pracovní doba pracovníků', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.workreports.workreports.PRACOVNI_DOBA_KONTROLA', 'MODULES.WORKREPORTS.WORKREPORTS.PRACOVNI_DOBA_KONTROLA', 9, 'Kontrola překročení pracovní doby', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.workreports.workreports.BILANCE', 'MODULES.WORKREPORTS.WORKREPORTS.BILANCE', 9, 'Bilance - Výkaz práce', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.workreports.workreports.STOPKY', 'MODULES.WORKREPORTS.WORKREPORTS.STOPKY', 9, 'Stopky', -1) MATCHING (NAME_KEY);

UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprGridWorkreports', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRGRIDWORKREPORTS', 3, 'Výkaz práce',
            '<form><securityTags><securitytag name="WORKREPORTS.WORKREPORTS"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprEditWorkreports', 'MODULES.WORKREPORTS.WORKREPORTS.TVPREDITWORKREPORTS', 3, 'Výkaz práce',
            '<form><securityTags><securitytag name="WORKREPORTS.WORKREPORTS"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprGridPremiePracovniku', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRGRIDPREMIEPRACOVNIKU', 3, 'Prémie pracovníků',
            '<form><securityTags><securitytag name="WORKREPORTS.WORKREPORTS"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprEditPremiePracovniku', 'MODULES.WORKREPORTS.WORKREPORTS.TVPREDITPREMIEPRACOVNIKU', 3, 'Prémie pracovníků',
            '<form><securityTags><securitytag name="WORKREPORTS.SAZBY_PRACOVNIKU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprGridDenniPracovnik', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRGRIDDENNIPRACOVNIK', 3, 'Formuláře výkazů práce',
            '<form><securityTags><securitytag name="WORKREPORTS.FORMULARE_VYKAZU_PRACE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprEditDenniPracovnik', 'MODULES.WORKREPORTS.WORKREPORTS.TVPREDITDENNIPRACOVNIK', 3, 'Formulář výkazu práce',
            '<form><securityTags><securitytag name="WORKREPORTS.FORMULARE_VYKAZU_PRACE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprEditDenniPracovnikDetail', 'MODULES.WORKREPORTS.WORKREPORTS.TVPREDITDENNIPRACOVNIKDETAIL', 3, 'Výkaz práce',
            '<form><securityTags><securitytag name="WORKREPORTS.FORMULARE_VYKAZU_PRACE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprGridMesicniPracovnik', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRGRIDMESICNIPRACOVNIK', 3, 'Formuláře měsíčních výkazů práce',
            '<form><securityTags><securitytag name="WORKREPORTS.FORMULARE_VYKAZU_PRACE_MESICNI"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprEditMesicniPracovnik', 'MODULES.WORKREPORTS.WORKREPORTS.TVPREDITMESICNIPRACOVNIK', 3, 'Formulář měsíčního výkazu práce',
            '<form><securityTags><securitytag name="WORKREPORTS.FORMULARE_VYKAZU_PRACE_MESICNI"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprGridMimopracovniPriznaky', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRGRIDMIMOPRACOVNIPRIZNAKY', 3, 'Mimopracovní příznaky',
            '<form><securityTags><securitytag name="WORKREPORTS.MIMOPRACOVNI_PRIZNAKY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprEditMimopracovniPriznaky', 'MODULES.WORKREPORTS.WORKREPORTS.TVPREDITMIMOPRACOVNIPRIZNAKY', 3, 'Mimopracovní příznaky',
            '<form><securityTags><securitytag name="WORKREPORTS.MIMOPRACOVNI_PRIZNAKY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprGridDatoveZdroje', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRGRIDDATOVEZDROJE', 3, 'Datové zdroje výkazu práce',
            '<form><securityTags><securitytag name="WORKREPORTS.ZDROJE_DAT"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprGridPrislusnostPracovniku', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRGRIDPRISLUSNOSTPRACOVNIKU', 3, 'Příslušnost pracovníků',
            '<form><securityTags><securitytag name="WORKREPORTS.PRISLUSNOST_PRACOVNIKU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprEditPrislusnostPracovniku', 'MODULES.WORKREPORTS.WORKREPORTS.TVPREDITPRISLUSNOSTPRACOVNIKU', 3, 'Příslušnost pracovníků',
            '<form><securityTags><securitytag name="WORKREPORTS.PRISLUSNOST_PRACOVNIKU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprGridSazbyPracovniku', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRGRIDSAZBYPRACOVNIKU', 3, 'Sazby pracovníků',
            '<form><securityTags><securitytag name="WORKREPORTS.SAZBY_PRACOVNIKU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprEditSazbyPracovniku', 'MODULES.WORKREPORTS.WORKREPORTS.TVPREDITSAZBYPRACOVNIKU', 3, 'Sazby pracovníků',
            '<form><securityTags><securitytag name="WORKREPORTS.SAZBY_PRACOVNIKU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprGridCinnostiOblibene', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRGRIDCINNOSTIOBLIBENE', 3, 'Moje oblíbené činnosti',
            '<form><securityTags><securitytag name="WORKREPORTS.OBLIBENE_CINNOSTI"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprEditCinnostiOblibene', 'MODULES.WORKREPORTS.WORKREPORTS.TVPREDITCINNOSTIOBLIBENE', 3, 'Moje oblíbené činnosti',
            '<form><securityTags><securitytag name="WORKREPORTS.OBLIBENE_CINNOSTI"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprGridPracovniDoba', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRGRIDPRACOVNIDOBA', 3, 'Pracovní doby',
            '<form><securityTags><securitytag name="WORKREPORTS.PRACOVNI_DOBA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprEditPracovniDoba', 'MODULES.WORKREPORTS.WORKREPORTS.TVPREDITPRACOVNIDOBA', 3, 'Pracovní doba',
            '<form><securityTags><securitytag name="WORKREPORTS.PRACOVNI_DOBA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprGridPracovniDobaPracovniku', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRGRIDPRACOVNIDOBAPRACOVNIKU', 3, 'Pracovní doba pracovníků',
            '<form><securityTags><securitytag name="WORKREPORTS.PRACOVNI_DOBA_PRACOVNIKU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprEditPracovniDobaPracovniku', 'MODULES.WORKREPORTS.WORKREPORTS.TVPREDITPRACOVNIDOBAPRACOVNIKU', 3, 'Pracovní doba pracovníků',
            '<form><securityTags><securitytag name="WORKREPORTS.PRACOVNI_DOBA_PRACOVNIKU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TvprGridKontrolaPracovniDoby', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRGRIDKONTROLAPRACOVNIDOBY', 3, 'Kontrola překročení pracovní doby',
            '<form><securityTags><securitytag name="WORKREPORTS.PRACOVNI_DOBA_KONTROLA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprGridBilance', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRGRIDBILANCE', 3, 'Bilance - Výkaz práce',
            '<form><securityTags><securitytag name="WORKREPORTS.BILANCE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprFrmOnLinePracovnik', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRFRMONLINEPRACOVNIK', 3, 'Stopky',
            '<form><securityTags><securitytag name="WORKREPORTS.STOPKY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprConfigOnLinePracovnik', 'MODULES.WORKREPORTS.WORKREPORTS.TVPRCONFIGONLINEPRACOVNIK', 3, 'Nastavení OnLine výkazu práce',
            '<form><securityTags><securitytag name="WORKREPORTS.STOPKY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.workreports.workreports.TVprEditOnLinePracovnikCinnosti', 'MODULES.WORKREPORTS.WORKREPORTS.TVPREDITONLINEPRACOVNIKCINNOSTI', 3, 'Stopky - činnost',
            '<form><securityTags><securitytag name="WORKREPORTS.STOPKY"/></securityTags></form>') MATCHING (NAME_KEY);

-- The data sources of work records.
UPDATE OR INSERT INTO VPR_DATOVE_ZDROJE (ID, ZDROJ, POPIS) VALUES (1, 'S', 'Stopky (převod rozpracovaných záznamů)') MATCHING (ID);
UPDATE OR INSERT INTO VPR_DATOVE_ZDROJE (ID, ZDROJ, POPIS) VALUES (5, 'F', 'Formuláře a editor výkazu práce') MATCHING (ID);

-- What the program keeps in memory: the non-working flags and the workers' working-time patterns.
UPDATE OR INSERT INTO SYS$CACHE (DATABASE_OBJECT, SQL_STATEMENT) VALUES ('VPR_MIMOPRAC_PRIZNAKY',
    'SELECT ID, ID_REFERENCE, PRIZNAK, POPIS, TYP FROM VPR_MIMOPRAC_PRIZNAKY ORDER BY PRIZNAK') MATCHING (DATABASE_OBJECT);
UPDATE OR INSERT INTO SYS$CACHE (DATABASE_OBJECT, SQL_STATEMENT) VALUES ('VPR_PRACOVNI_DOBA_PRAC_SEZNAM',
    'SELECT ID_PRACOVNIKA, PRAC_DOBA_OD, NAZEV, PRAC_DOBA, ID_PRAC_DOBA FROM VPR_PRACOVNI_DOBA_PRAC_SEZNAM ORDER BY ID_PRACOVNIKA, PRAC_DOBA_OD') MATCHING (DATABASE_OBJECT);

-- Record states: work records and bonuses pass through every state, the forms are filed and closed.
UPDATE OR INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME, SUP_REGISTERED, SUP_CONTROLLED, SUP_ACT_BALANCE, SUP_CLOSED, SUP_CONFIRMED)
    VALUES ('VPR_WORKREPORTS', 1, 1, 1, 1, 1) MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME, SUP_REGISTERED, SUP_CONTROLLED, SUP_ACT_BALANCE, SUP_ACT_ACCOUNT,
                                          SUP_ACTIVATED, SUP_CLOSED, SUP_CONFIRMED)
    VALUES ('VPR_PREMIE_PRACOVNIK', 1, 1, 1, 1, 1, 1, 1) MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME, SUP_REGISTERED, SUP_CLOSED, SUP_CONFIRMED)
    VALUES ('VPR_VYKAZ_D_P', 1, 1, 1) MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME, SUP_REGISTERED, SUP_CLOSED, SUP_CONFIRMED)
    VALUES ('VPR_VYKAZ_M_P', 1, 1, 1) MATCHING (TABLE_NAME);

-- The book types of the forms.
UPDATE OR INSERT INTO SYS$BOOKS_TYPES (NAME, DESCRIPTION, TABLE_NAME, DEF_CODE, DEF_DOC_NO_MASK)
    VALUES ('Formuláře výkazů práce', 'Průběžné výkazy práce pracovníků', 'VPR_VYKAZ_D_P', 'VP', 'VP{RRRR}/####')
    MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$BOOKS_TYPES (NAME, DESCRIPTION, TABLE_NAME, DEF_CODE, DEF_DOC_NO_MASK)
    VALUES ('Měsíční výkazy práce', 'Měsíční výkazy práce pracovníků', 'VPR_VYKAZ_M_P', 'MVP', 'MVP{RRRR}/####')
    MATCHING (TABLE_NAME);
COMMIT WORK;
