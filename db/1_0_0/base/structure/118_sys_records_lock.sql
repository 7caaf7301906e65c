-- The row lock an editor takes on the records it edits (SELECT ... WITH LOCK needs the right to
-- change the table, which users do not hold): the lock is taken in the caller's transaction, with
-- the procedure's rights, on the tables their modules grant it (GRANT SELECT, UPDATE ... TO PROCEDURE
-- P_SYS$RECORDS_LOCK); the procedure itself changes nothing. SYSDBA and the database's owner lock
-- any table with their own rights. Anyone else locks only what he may change (db/RIGHTS.md): record
-- bit 1 on every record, and what the record's agenda asks of a change besides
-- (P_SYS$RECORD_LOCK_TEST); one record refused locks none.
CREATE EXCEPTION E_SYS$LOCK_TABLE_UNKNOWN 'Tabulka "@1" neexistuje.';

SET TERM ^ ;

-- Refuses (E_SYS$NO_RIGHT) the lock of a record whose agenda keeps it for some users only. The
-- agendas' rights file replaces this body with the tables it knows.
CREATE PROCEDURE P_SYS$RECORD_LOCK_TEST (ATABLE_NAME VARCHAR(31), AID_RECORD INTEGER)
AS
BEGIN
END^

-- Locks the records of the register's table or view ATABLE_NAME whose IDs AIDS lists (see
-- P_SYS$ID_LIST_PARSE). A register is known by any name of its tables and views, and every name
-- asks the same of its records; a name that is no register's locks nothing.
CREATE PROCEDURE P_SYS$RECORDS_LOCK (ATABLE_NAME VARCHAR(31), AIDS BLOB SUB_TYPE TEXT)
AS
DECLARE VARIABLE TABLE_NAME VARCHAR(31);
DECLARE VARIABLE ID INTEGER;
DECLARE VARIABLE LOCKED INTEGER;
DECLARE VARIABLE STATEMENT_TEXT VARCHAR(200);
DECLARE VARIABLE OWNER SMALLINT;
DECLARE VARIABLE ID_REFERENCE INTEGER;
DECLARE VARIABLE REGISTER_NAME VARCHAR(31);
BEGIN
    OWNER = F_SYS$DATABASE_OWNER();
    SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
        WHERE RDB$RELATION_NAME = UPPER(TRIM(:ATABLE_NAME)) AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0
        INTO :TABLE_NAME;
    SELECT REGISTER_NAME FROM P_SYS$RECORD_REFERENCE(:TABLE_NAME, NULL) INTO :REGISTER_NAME;
    IF (TABLE_NAME IS NULL OR REGISTER_NAME IS NULL) THEN
        EXCEPTION E_SYS$LOCK_TABLE_UNKNOWN USING (ATABLE_NAME);
    -- Only the catalogue's name, quoted, goes into the statement; the IDs are bound.
    STATEMENT_TEXT = 'SELECT ID FROM "' || REPLACE(TABLE_NAME, '"', '""') || '" WHERE ID = ? WITH LOCK';
    IF (OWNER = 0) THEN
        FOR SELECT ID FROM P_SYS$ID_LIST_PARSE(:AIDS) INTO :ID DO
        BEGIN
            SELECT ID_REFERENCE, REGISTER_NAME FROM P_SYS$RECORD_REFERENCE(:TABLE_NAME, :ID)
                INTO :ID_REFERENCE, :REGISTER_NAME;
            -- The agenda's refusal first: it says whose record it is.
            EXECUTE PROCEDURE P_SYS$RECORD_LOCK_TEST(:REGISTER_NAME, :ID);
            IF (ID_REFERENCE IS NOT NULL) THEN
                EXECUTE PROCEDURE P_SYS$REFERENCES_TEST_RIGHT(:ID_REFERENCE, 1, _UTF8 'úprava záznamu');
        END
    FOR SELECT ID FROM P_SYS$ID_LIST_PARSE(:AIDS) INTO :ID DO
        IF (OWNER = 1) THEN
            FOR EXECUTE STATEMENT (STATEMENT_TEXT) (ID) INTO :LOCKED DO
            BEGIN
            END
        ELSE
            FOR EXECUTE STATEMENT (STATEMENT_TEXT) (ID) WITH CALLER PRIVILEGES INTO :LOCKED DO
            BEGIN
            END
END^

SET TERM ; ^

GRANT USAGE ON EXCEPTION E_SYS$LOCK_TABLE_UNKNOWN TO PROCEDURE P_SYS$RECORDS_LOCK;
GRANT EXECUTE ON PROCEDURE P_SYS$ID_LIST_PARSE TO PROCEDURE P_SYS$RECORDS_LOCK;
GRANT EXECUTE ON FUNCTION F_SYS$DATABASE_OWNER TO PROCEDURE P_SYS$RECORDS_LOCK;
GRANT EXECUTE ON PROCEDURE P_SYS$RECORD_REFERENCE TO PROCEDURE P_SYS$RECORDS_LOCK;
GRANT EXECUTE ON PROCEDURE P_SYS$REFERENCES_TEST_RIGHT TO PROCEDURE P_SYS$RECORDS_LOCK;
GRANT EXECUTE ON PROCEDURE P_SYS$RECORD_LOCK_TEST TO PROCEDURE P_SYS$RECORDS_LOCK;
GRANT EXECUTE ON PROCEDURE P_SYS$RECORDS_LOCK TO ROLE USERS;
