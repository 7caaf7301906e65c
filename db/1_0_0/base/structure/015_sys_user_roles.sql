-- Role memberships of the users. On a server the settings database is their one source: a
-- connection on a server (over the network, or one the server opens for a user with EXECUTE
-- STATEMENT ... ON EXTERNAL) reads the user's roles from it once, as it connects, under the user's
-- own login (the engine passes the login on), so a role granted or revoked there holds in every
-- company database from the user's next login, no membership granted in this database counts, and
-- no workstation needs the server administrator's password to copy memberships. Every login of the
-- server may take the role USERS here; the connect trigger turns away one whom the settings database
-- does not count among USERS.
-- The embedded engine checks no logins: there the memberships granted in this database count (the
-- program copies them from the settings database).
GRANT USERS TO PUBLIC;

-- A row for a connection on a server, written as it connects; none on the embedded engine.
CREATE GLOBAL TEMPORARY TABLE SYS$SESSION (
    ON_SERVER SMALLINT NOT NULL
) ON COMMIT PRESERVE ROWS;

-- The roles of the connected user, read from the settings database for this attachment only.
CREATE GLOBAL TEMPORARY TABLE SYS$SESSION_ROLES (
    ROLE_NAME VARCHAR(31) NOT NULL
) ON COMMIT PRESERVE ROWS;

CREATE EXCEPTION E_SYS$NOT_USER 'Uživatel @1 není členem skupiny "USERS"!';
CREATE EXCEPTION E_SYS$ROLES_UNREADABLE
    'Skupiny uživatele @1 nelze načíst z databáze nastavení "Settings" na serveru této databáze: uživatel není členem skupiny "USERS", nebo tam databáze nastavení chybí!';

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

-- ARESULT 1 on a connection on a server, 0 on the embedded engine (see SYS$SESSION_ROLES_CONNECT).
CREATE PROCEDURE P_SYS$ON_SERVER
RETURNS (ARESULT SMALLINT)
AS
BEGIN
    ARESULT = IIF(RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') IS NOT NULL
                  OR EXISTS (SELECT 1 FROM SYS$SESSION WHERE ON_SERVER = 1), 1, 0);
END^

-- The roles of a user: on a server the settings database's (for the connected user as read at
-- connect), on the embedded engine the memberships granted in this database. Names match as given
-- or in capitals (unquoted user names).
CREATE PROCEDURE P_SYS$USER_ROLES (AUSER_NAME VARCHAR(31))
RETURNS (ROLE_NAME VARCHAR(31))
AS
DECLARE VARIABLE UPPER_NAME VARCHAR(31);
DECLARE VARIABLE ON_SERVER SMALLINT;
BEGIN
    UPPER_NAME = UPPER(AUSER_NAME);
    EXECUTE PROCEDURE P_SYS$ON_SERVER RETURNING_VALUES :ON_SERVER;
    IF (ON_SERVER = 0) THEN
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

-- On a server: reads the connecting user's roles and refuses one who is no member of USERS.
-- SYSDBA and the owner of the database get in without them (to mend a server whose settings
-- database is missing).
-- A connection the server opens for a user (EXECUTE STATEMENT ... ON EXTERNAL from another database
-- of the server) has no network protocol, as the embedded engine's has none, but the server has
-- authenticated it with its own plugins; the embedded engine takes the user name it is given, or
-- the operating system's, and says so.
CREATE TRIGGER SYS$SESSION_ROLES_CONNECT ON CONNECT
AS
DECLARE VARIABLE ROLE_NAME VARCHAR(31);
DECLARE VARIABLE PRIVILEGED SMALLINT;
BEGIN
    IF (RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') IS NULL
        AND EXISTS (SELECT 1 FROM MON$ATTACHMENTS
                    WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION
                      AND MON$AUTH_METHOD IN ('User name in DPB', 'OS user name', 'OS user name / wheel'))) THEN
        EXIT;
    INSERT INTO SYS$SESSION (ON_SERVER) VALUES (1);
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

GRANT SELECT ON SYS$SESSION TO PROCEDURE P_SYS$ON_SERVER;
GRANT SELECT ON SYS$SESSION_ROLES TO PROCEDURE P_SYS$USER_ROLES;
GRANT EXECUTE ON PROCEDURE P_SYS$ON_SERVER TO PROCEDURE P_SYS$USER_ROLES;
GRANT EXECUTE ON PROCEDURE P_SYS$SETTINGS_USER_ROLES TO PROCEDURE P_SYS$USER_ROLES;
GRANT INSERT ON SYS$SESSION TO TRIGGER SYS$SESSION_ROLES_CONNECT;
GRANT SELECT, INSERT, DELETE ON SYS$SESSION_ROLES TO TRIGGER SYS$SESSION_ROLES_CONNECT;
GRANT EXECUTE ON PROCEDURE P_SYS$SETTINGS_USER_ROLES TO TRIGGER SYS$SESSION_ROLES_CONNECT;
GRANT USAGE ON EXCEPTION E_SYS$NOT_USER TO TRIGGER SYS$SESSION_ROLES_CONNECT;
GRANT USAGE ON EXCEPTION E_SYS$ROLES_UNREADABLE TO TRIGGER SYS$SESSION_ROLES_CONNECT;
GRANT EXECUTE ON PROCEDURE P_SYS$SETTINGS_USER_ROLES TO ROLE USERS;
GRANT EXECUTE ON PROCEDURE P_SYS$USER_ROLES TO ROLE USERS;
