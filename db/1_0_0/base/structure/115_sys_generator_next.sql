-- New keys for the editors. An editor numbers a new record before it inserts it, but users get no
-- right on the generators themselves (a generator advanced by any step, even from a report's query,
-- would stop every insert): they take the next value, one step at a time, through this procedure.
-- The generators it serves are the ones their modules grant it (GRANT USAGE ... TO PROCEDURE
-- P_SYS$GENERATOR_NEXT); SYSDBA and the database's owner, who hold every right anyway, take any.
CREATE EXCEPTION E_SYS$GENERATOR_UNKNOWN 'Generátor "@1" neexistuje nebo nečísluje záznamy oken.';

SET TERM ^ ;

-- 1 for SYSDBA and the database's owner, who hold every right on the database's objects.
CREATE FUNCTION F_SYS$DATABASE_OWNER RETURNS SMALLINT
AS
BEGIN
    RETURN IIF(CURRENT_USER = 'SYSDBA'
               OR EXISTS (SELECT 1 FROM RDB$RELATIONS
                          WHERE RDB$RELATION_NAME = 'RDB$DATABASE' AND RDB$OWNER_NAME = CURRENT_USER), 1, 0);
END^

CREATE PROCEDURE P_SYS$GENERATOR_NEXT (AGENERATOR_NAME VARCHAR(31))
RETURNS (ID BIGINT)
AS
DECLARE VARIABLE NAME VARCHAR(31);
DECLARE VARIABLE OWNER SMALLINT;
BEGIN
    OWNER = F_SYS$DATABASE_OWNER();
    SELECT TRIM(G.RDB$GENERATOR_NAME) FROM RDB$GENERATORS G
        WHERE G.RDB$GENERATOR_NAME = UPPER(TRIM(:AGENERATOR_NAME)) AND COALESCE(G.RDB$SYSTEM_FLAG, 0) = 0
          AND (:OWNER = 1
               OR EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES P
                          WHERE P.RDB$USER = 'P_SYS$GENERATOR_NEXT' AND P.RDB$USER_TYPE = 5
                            AND P.RDB$PRIVILEGE = 'G' AND P.RDB$RELATION_NAME = G.RDB$GENERATOR_NAME))
        INTO :NAME;
    IF (NAME IS NULL) THEN
        EXCEPTION E_SYS$GENERATOR_UNKNOWN USING (AGENERATOR_NAME);
    -- Only the catalogue's name, quoted, goes into the statement.
    IF (OWNER = 1) THEN
        EXECUTE STATEMENT 'SELECT NEXT VALUE FOR "' || REPLACE(NAME, '"', '""') || '" FROM RDB$DATABASE' INTO :ID;
    ELSE
        EXECUTE STATEMENT 'SELECT NEXT VALUE FOR "' || REPLACE(NAME, '"', '""') || '" FROM RDB$DATABASE'
            WITH CALLER PRIVILEGES INTO :ID;
END^

SET TERM ; ^

GRANT USAGE ON EXCEPTION E_SYS$GENERATOR_UNKNOWN TO PROCEDURE P_SYS$GENERATOR_NEXT;
GRANT EXECUTE ON FUNCTION F_SYS$DATABASE_OWNER TO PROCEDURE P_SYS$GENERATOR_NEXT;
GRANT EXECUTE ON PROCEDURE P_SYS$GENERATOR_NEXT TO ROLE USERS;
