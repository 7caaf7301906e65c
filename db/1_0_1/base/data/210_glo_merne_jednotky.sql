-- The system's units take the keys the program knows them by: hours are unit 2, under which every
-- agenda books its hours. The unit that held that key takes the hours' former one; units defined
-- as multiples of either and the machine entries' units follow their keys.
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE HODINA INTEGER;
BEGIN
    SELECT ID FROM GLO_MERNE_JEDNOTKY WHERE KOD = 'h' INTO :HODINA;
    IF (HODINA IS NOT NULL AND HODINA <> 2) THEN
    BEGIN
        UPDATE GLO_MERNE_JEDNOTKY SET ID = -2 WHERE ID = :HODINA;
        UPDATE GLO_MERNE_JEDNOTKY SET ID = :HODINA WHERE ID = 2;
        UPDATE GLO_MERNE_JEDNOTKY SET ID = 2 WHERE ID = -2;
    END
END^
SET TERM ; ^
COMMIT WORK;
