-- Role memberships of the users. On a server the settings database is their one source: an
-- attachment over the network reads the user's roles from it once, as it connects, under the user's
-- own login (the engine passes the login on), so a role granted or revoked there holds in every
-- company database from the user's next login, and no workstation needs the server administrator's
-- password to copy memberships. Every login of the server may take the role USERS here; the connect
-- trigger turns away one whom the settings database does not count among USERS.
-- The embedded engine checks no logins: there the memberships granted in this database count (the
-- program copies them from the settings database).
GRANT USERS TO PUBLIC;

-- The roles of the connected user, read from the settings database for this attachment only.
CREATE GLOBAL TEMPORARY TABLE SYS$SESSION_ROLES (
    ROLE_NAME VARCHAR(31) NOT NULL
) ON COMMIT PRESERVE ROWS;

CREATE EXCEPTION E_SYS$NOT_USER 'Uživatel @1 není členem skupiny "USERS"!';
CREATE EXCEPTION E_SYS$ROLES_UNREADABLE
    'Skupiny uživatele @1 nelze načíst z databáze nastavení "Settings" na serveru této databáze!';

SET TERM ^ ;

-- The roles the settings database gives a user (its PUSER_ROLES), asked under the caller's login on
-- the server of this database, where the program's settings database goes by the name "Settings".
CREATE PROCEDURE P_SYS$SETTINGS_USER_ROLES (AUSER_NAME VARCHAR(31))
RETURNS (ROLE_NAME VARCHAR(31))
AS
BEGIN
    FOR EXECUTE STATEMENT ('SELECT TRIM(ROLE_NAME) FROM PUSER_ROLES(:AUSER_NAME)') (AUSER_NAME := :AUSER_NAME)
        ON EXTERNAL 'Settings'
        INTO :ROLE_NAME DO
        SUSPEND;
END^

-- The roles of a user: over the network the settings database's (for the connected user as read
-- at connect), on the embedded engine the memberships granted in this database. Names match as
-- given or in capitals (unquoted user names).
CREATE PROCEDURE P_SYS$USER_ROLES (AUSER_NAME VARCHAR(31))
RETURNS (ROLE_NAME VARCHAR(31))
AS
DECLARE VARIABLE UPPER_NAME VARCHAR(31);
BEGIN
    UPPER_NAME = UPPER(AUSER_NAME);
    IF (RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') IS NULL) THEN
        FOR SELECT DISTINCT TRIM(RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES
            WHERE RDB$PRIVILEGE = 'M' AND RDB$USER_TYPE = 8
              AND RDB$USER IN (:AUSER_NAME, :UPPER_NAME)
            INTO :ROLE_NAME DO
            SUSPEND;
    ELSE IF (CURRENT_USER IN (AUSER_NAME, UPPER_NAME)) THEN
        FOR SELECT DISTINCT ROLE_NAME FROM SYS$SESSION_ROLES INTO :ROLE_NAME DO
            SUSPEND;
    ELSE
        FOR SELECT ROLE_NAME FROM P_SYS$SETTINGS_USER_ROLES(:AUSER_NAME) INTO :ROLE_NAME DO
            SUSPEND;
END^

-- Over the network: reads the connecting user's roles and refuses one who is no member of USERS.
-- SYSDBA and the owner of the database get in without them (to mend a server whose settings
-- database is missing).
CREATE TRIGGER SYS$SESSION_ROLES_CONNECT ON CONNECT
AS
DECLARE VARIABLE ROLE_NAME VARCHAR(31);
DECLARE VARIABLE PRIVILEGED SMALLINT;
BEGIN
    IF (RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') IS NULL) THEN
        EXIT;
    PRIVILEGED = IIF(CURRENT_USER = 'SYSDBA' OR EXISTS (SELECT 1 FROM RDB$RELATIONS
                                                        WHERE RDB$RELATION_NAME = 'RDB$DATABASE'
                                                          AND RDB$OWNER_NAME = CURRENT_USER), 1, 0);
    DELETE FROM SYS$SESSION_ROLES;
    BEGIN
        FOR SELECT ROLE_NAME FROM P_SYS$SETTINGS_USER_ROLES(CURRENT_USER) INTO :ROLE_NAME DO
            INSERT INTO SYS$SESSION_ROLES (ROLE_NAME) VALUES (:ROLE_NAME);
        WHEN ANY DO
            IF (PRIVILEGED = 0) THEN
                EXCEPTION E_SYS$ROLES_UNREADABLE USING (CURRENT_USER);
    END
    IF (PRIVILEGED = 0 AND NOT EXISTS (SELECT 1 FROM SYS$SESSION_ROLES WHERE ROLE_NAME = 'USERS')) THEN
        EXCEPTION E_SYS$NOT_USER USING (CURRENT_USER);
END^

SET TERM ; ^

GRANT SELECT ON SYS$SESSION_ROLES TO PROCEDURE P_SYS$USER_ROLES;
GRANT EXECUTE ON PROCEDURE P_SYS$SETTINGS_USER_ROLES TO PROCEDURE P_SYS$USER_ROLES;
GRANT SELECT, INSERT, DELETE ON SYS$SESSION_ROLES TO TRIGGER SYS$SESSION_ROLES_CONNECT;
GRANT EXECUTE ON PROCEDURE P_SYS$SETTINGS_USER_ROLES TO TRIGGER SYS$SESSION_ROLES_CONNECT;
GRANT USAGE ON EXCEPTION E_SYS$NOT_USER TO TRIGGER SYS$SESSION_ROLES_CONNECT;
GRANT USAGE ON EXCEPTION E_SYS$ROLES_UNREADABLE TO TRIGGER SYS$SESSION_ROLES_CONNECT;
GRANT EXECUTE ON PROCEDURE P_SYS$SETTINGS_USER_ROLES TO ROLE USERS;
GRANT EXECUTE ON PROCEDURE P_SYS$USER_ROLES TO ROLE USERS;
