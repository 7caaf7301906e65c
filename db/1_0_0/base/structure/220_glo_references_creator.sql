-- Who created a record and when: the reference identity of every record also keeps the user who
-- inserted it, his person and the time. The persons' registers show them as "Vytvořil" and
-- "Datum vytvoření". A person who created records stays referenced by them
-- (SYS$REFERENCES_FK_ID_OSOBY), so such a person cannot be deleted, only made inactive.
ALTER TABLE SYS$REFERENCES
    ADD ID_OSOBY        INTEGER,
    ADD USER_NAME       VARCHAR(31),
    ADD DATUM_VYTVORENI TIMESTAMP;

ALTER TABLE SYS$REFERENCES
    ADD CONSTRAINT SYS$REFERENCES_FK_ID_OSOBY FOREIGN KEY (ID_OSOBY) REFERENCES GLO_OSOBY_VSECHNY (ID)
        ON UPDATE CASCADE;

SET TERM ^ ;

ALTER PROCEDURE P_SYS$REFERENCES_INSERT (ATABLE_NAME VARCHAR(31), AID_RECORD INTEGER)
RETURNS (ID_REFERENCE INTEGER)
AS
DECLARE VARIABLE ID_OSOBY INTEGER;
BEGIN
    -- The user's own person, as the login finds it (not a private contact; active first).
    SELECT FIRST 1 ID FROM GLO_OSOBY
        WHERE UPPER(USER_NAME) = UPPER(CURRENT_USER) AND VLASTNI = 0
        ORDER BY AKTIVNI DESC, ID
        INTO :ID_OSOBY;
    ID_REFERENCE = NEXT VALUE FOR G_SYS$REFERENCES;
    INSERT INTO SYS$REFERENCES (ID_REFERENCE, TABLE_NAME, ID_RECORD, ID_OSOBY, USER_NAME, DATUM_VYTVORENI)
        VALUES (:ID_REFERENCE, UPPER(:ATABLE_NAME), :AID_RECORD, :ID_OSOBY, CURRENT_USER, CURRENT_TIMESTAMP);
END^

SET TERM ; ^

-- The creator of a record by its reference identity: his person's full name, or his user name
-- when he has no person.
CREATE VIEW V_GLO_VYTVORIL (ID_REFERENCE, VYTVORIL, DATUM_VYTVORENI) AS
SELECT R.ID_REFERENCE,
       CAST(COALESCE(TRIM(O.PRIJMENI || COALESCE(' ' || NULLIF(TRIM(O.JMENO), ''), '')
                                     || COALESCE(' ' || NULLIF(TRIM(O.DRUHE_JMENO), ''), '')),
                     R.USER_NAME) AS VARCHAR(100)),
       R.DATUM_VYTVORENI
FROM SYS$REFERENCES R
LEFT JOIN GLO_OSOBY O ON O.ID = R.ID_OSOBY;

GRANT SELECT ON GLO_OSOBY TO PROCEDURE P_SYS$REFERENCES_INSERT;
