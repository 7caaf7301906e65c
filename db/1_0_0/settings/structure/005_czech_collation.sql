-- Texts order as Czech does (á after a, ch after h, č after c) wherever the database sorts them; the
-- collation compares them exactly as written, as the plain one does.
ALTER CHARACTER SET WIN1250 SET DEFAULT COLLATION PXW_CSY;
COMMIT WORK;
