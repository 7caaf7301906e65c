-- Administrators and roles. Every connection of the program uses the role USERS (Firebird 3 has one
-- active role per attachment), so administration procedures are executable by USERS and check the
-- caller with P_SYS$TEST_ADMINISTRATOR(CURRENT_USER) themselves. Role memberships are copied here
-- from the settings database when the program connects.
CREATE EXCEPTION E_SYS$NOT_ADMINISTRATOR 'Uživatel "@1" není administrátorem databáze.';

SET TERM ^ ;

-- Refuses (E_SYS$NOT_ADMINISTRATOR) a user who is neither SYSDBA, the database owner, nor a member
-- of ADMINISTRATORS or RDB$ADMIN. Names match as given or in capitals (unquoted user names).
CREATE PROCEDURE P_SYS$TEST_ADMINISTRATOR (AUSER_NAME VARCHAR(31))
AS
DECLARE VARIABLE UPPER_NAME VARCHAR(31);
BEGIN
    UPPER_NAME = UPPER(AUSER_NAME);
    IF (UPPER_NAME = 'SYSDBA') THEN
        EXIT;
    IF (EXISTS (SELECT 1 FROM RDB$RELATIONS
                WHERE RDB$RELATION_NAME = 'RDB$DATABASE'
                  AND RDB$OWNER_NAME IN (:AUSER_NAME, :UPPER_NAME))) THEN
        EXIT;
    IF (EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES
                WHERE RDB$PRIVILEGE = 'M' AND RDB$USER_TYPE = 8
                  AND RDB$RELATION_NAME IN ('ADMINISTRATORS', 'RDB$ADMIN')
                  AND RDB$USER IN (:AUSER_NAME, :UPPER_NAME))) THEN
        EXIT;
    EXCEPTION E_SYS$NOT_ADMINISTRATOR USING (AUSER_NAME);
END^

-- The roles of the company database, without the engine's own.
CREATE PROCEDURE P_SYS$ROLES_READ
RETURNS (ROLE_NAME VARCHAR(31))
AS
BEGIN
    FOR SELECT TRIM(RDB$ROLE_NAME) FROM RDB$ROLES
        WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
        ORDER BY RDB$ROLE_NAME
        INTO :ROLE_NAME DO
        SUSPEND;
END^

SET TERM ; ^

GRANT USAGE ON EXCEPTION E_SYS$NOT_ADMINISTRATOR TO PROCEDURE P_SYS$TEST_ADMINISTRATOR;
GRANT EXECUTE ON PROCEDURE P_SYS$TEST_ADMINISTRATOR TO ROLE USERS;
GRANT EXECUTE ON PROCEDURE P_SYS$ROLES_READ TO ROLE USERS;
