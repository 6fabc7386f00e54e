-- Competition file, current structure (version 36).
-- Yes/No fields are INTEGER 0/1; scores, totals and ranks are TEXT in their stored forms;
-- dates are TEXT; pictures are BLOB. Columns stand in the order the structure upgrade gives them.

CREATE TABLE "Dades" (
  "Model" TEXT,
  "Versio" INTEGER,
  "Titol" TEXT,
  "Lloc" TEXT,
  "Data" TEXT,
  "Concurs" INTEGER,
  "TipusRot" INTEGER,
  "NumGm" INTEGER,
  "NumPar" INTEGER,
  "NumNt" INTEGER,
  "1LogoNom" BLOB,
  "Compe" TEXT,
  "RanquinCat" INTEGER NOT NULL DEFAULT 0,
  "Codi=<2005" INTEGER NOT NULL DEFAULT 0,
  "GlobalConcurs" INTEGER,
  "Desempat" INTEGER NOT NULL DEFAULT 0,
  "Qualificacio" INTEGER NOT NULL DEFAULT 0,
  "QInd" INTEGER,
  "QIndMax" INTEGER,
  "QIndRes" INTEGER,
  "QApa" INTEGER,
  "QApaMax" INTEGER,
  "QApaRes" INTEGER,
  "QEquip" INTEGER,
  "QAgrupar" INTEGER NOT NULL DEFAULT 0,
  "LogoFila" REAL,
  "LogoColumna" REAL,
  "LogoAlsada" REAL,
  "LogoAmplada" REAL,
  "MaxNotesEquip" INTEGER,
  "Id_Compe" TEXT,
  "Clau" TEXT,
  "XarxaMobil" REAL,
  "SelNotesIndividual" INTEGER NOT NULL DEFAULT 0,
  "NumNotesIndividual" INTEGER,
  "SelNotesEquips" INTEGER NOT NULL DEFAULT 0,
  "NumNotesEquips" INTEGER,
  "AgeFig" INTEGER NOT NULL DEFAULT 0,
  "NotaMaximaD" REAL,
  "NotaMaximaE" REAL,
  "NotaEDeduccio" INTEGER NOT NULL DEFAULT 0,
  "LogoApaAfa" BLOB,
  "NomApaAfa" TEXT,
  "ValorApaAfa" INTEGER
);

CREATE TABLE "gim" (
  "Dorsal" INTEGER,
  "cognoms" TEXT,
  "Licencia" INTEGER,
  "Dataneix" TEXT,
  "Categoria" TEXT,
  "Club" TEXT,
  "Fed" TEXT,
  "Grup" TEXT,
  "Salt1" TEXT,
  "Salt2" TEXT,
  "TotalSalt" TEXT,
  "Parale" TEXT,
  "Barra" TEXT,
  "Terra" TEXT,
  "Total" TEXT,
  "RanSal" TEXT,
  "RanPar" TEXT,
  "RanBar" TEXT,
  "RanTer" TEXT,
  "RanTot" TEXT,
  "EquipSal" TEXT,
  "EquipPar" TEXT,
  "EquipBar" TEXT,
  "EquipTer" TEXT,
  "EquipTot" TEXT,
  "EquipTotal" TEXT,
  "PenEquip" TEXT,
  "ClasMillor" TEXT,
  "NoEquip" INTEGER NOT NULL DEFAULT 0,
  "Institucio" TEXT,
  "Logo" BLOB,
  "TotalSalt2" TEXT,
  "Desempat" TEXT,
  "RanEquip" TEXT,
  "RanSal2" TEXT,
  "QSal" INTEGER,
  "QSal2" INTEGER,
  "QPar" INTEGER,
  "QBar" INTEGER,
  "QTer" INTEGER,
  "QTot" INTEGER,
  "QEquip" INTEGER,
  "DosSalts" INTEGER NOT NULL DEFAULT 0,
  "free1" TEXT,
  "free2" TEXT,
  "free3" TEXT,
  "ApaAfaD" TEXT,
  "ApaAfaE" TEXT,
  "ApaAfaP" TEXT,
  "ApaAfaT" TEXT,
  "RanApaAfa" TEXT,
  "EquipApaAfa" TEXT,
  "QAfa" INTEGER
);
CREATE INDEX "gim_Dorsal" ON "gim" ("Dorsal");
CREATE INDEX "gim_Licencia" ON "gim" ("Licencia");

CREATE TABLE "Rot" (
  "Subdivisio" INTEGER,
  "Rotacio" TEXT,
  "Aparell" INTEGER,
  "OrdrePas" INTEGER,
  "Num" INTEGER,
  "Nom" TEXT,
  "Club" TEXT,
  "Categoria" TEXT,
  "EXPEXE" TEXT,
  "CTCEXE" TEXT,
  "J1EXE" TEXT,
  "J2EXE" TEXT,
  "J3EXE" TEXT,
  "J4EXE" TEXT,
  "J5EXE" TEXT,
  "J6EXE" TEXT,
  "TOTALEXE" TEXT,
  "PANAL" TEXT,
  "TOTAL" TEXT,
  "EXPEXE2" TEXT,
  "CTCEXE2" TEXT,
  "J1EXE2" TEXT,
  "J2EXE2" TEXT,
  "J3EXE2" TEXT,
  "J4EXE2" TEXT,
  "J5EXE2" TEXT,
  "J6EXE2" TEXT,
  "TOTALEXE2" TEXT,
  "PANAL2" TEXT,
  "TOTAL2" TEXT,
  "HEscalfament" TEXT,
  "HCompeticio" TEXT,
  "Control" INTEGER,
  "Grup" TEXT,
  "Veri" INTEGER NOT NULL DEFAULT 0,
  "NumCon" INTEGER,
  "EXEELE" TEXT,
  "Institucio" TEXT,
  "A" TEXT,
  "B" TEXT,
  "C" TEXT,
  "D" TEXT,
  "E" TEXT,
  "F" TEXT,
  "G" TEXT,
  "RC" TEXT,
  "VE" TEXT,
  "DosSalts" INTEGER NOT NULL DEFAULT 0,
  "NoPuntuar" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX "Rot_Num" ON "Rot" ("Num");
CREATE INDEX "Rot_Aparell" ON "Rot" ("Aparell", "OrdrePas");
CREATE INDEX "Rot_NumCon" ON "Rot" ("NumCon");

CREATE TABLE "Jutges" (
  "Nom" TEXT,
  "NumJut" TEXT,
  "NumAparell" INTEGER,
  "Aparell" TEXT,
  "Club" TEXT,
  "Fed" TEXT,
  "SiNoRes" INTEGER NOT NULL DEFAULT 0,
  "TipusCom" TEXT
);

CREATE TABLE "Entrenador" (
  "Entrenador" TEXT,
  "Equip" TEXT,
  "Fed" TEXT,
  "Federacio" TEXT,
  "Licencia" INTEGER
);
CREATE INDEX "Entrenador_Licencia" ON "Entrenador" ("Licencia");

CREATE TABLE "Grups" (
  "Grup" TEXT
);

CREATE TABLE "PenEquip" (
  "NumPen" TEXT,
  "Club" TEXT,
  "VarPen" TEXT,
  "descripcio" TEXT
);

CREATE TABLE "Concurs" (
  "Categoria" TEXT,
  "Concurs" INTEGER,
  "NomConcurs" TEXT,
  "Opti" INTEGER,
  "Control" INTEGER
);

CREATE TABLE "Vincles" (
  "Vincle" TEXT,
  "Valor" TEXT
);

CREATE TABLE "Horari" (
  "Subdivisio" INTEGER,
  "Rotacio" INTEGER,
  "HE" TEXT,
  "HC" TEXT,
  "Desfile" TEXT,
  "Timing" TEXT,
  "Premis" TEXT
);

CREATE TABLE "Baixes" (
  "cognoms" TEXT,
  "categoria" TEXT,
  "dataneix" TEXT,
  "club" TEXT,
  "grup" TEXT,
  "dorsal" INTEGER,
  "licencia" INTEGER,
  "Fed" TEXT,
  "NoEquip" INTEGER NOT NULL DEFAULT 0,
  "Institucio" TEXT
);

CREATE TABLE "Tasques" (
  "1" INTEGER NOT NULL DEFAULT 0,
  "2" INTEGER NOT NULL DEFAULT 0,
  "3" INTEGER NOT NULL DEFAULT 0,
  "4" INTEGER NOT NULL DEFAULT 0,
  "5" INTEGER NOT NULL DEFAULT 0,
  "6" INTEGER NOT NULL DEFAULT 0,
  "7" INTEGER NOT NULL DEFAULT 0,
  "8" INTEGER NOT NULL DEFAULT 0,
  "9" INTEGER NOT NULL DEFAULT 0,
  "10" INTEGER NOT NULL DEFAULT 0,
  "11" INTEGER NOT NULL DEFAULT 0,
  "12" INTEGER NOT NULL DEFAULT 0,
  "13" INTEGER NOT NULL DEFAULT 0,
  "14" INTEGER NOT NULL DEFAULT 0,
  "15" INTEGER NOT NULL DEFAULT 0,
  "16" INTEGER NOT NULL DEFAULT 0,
  "17" INTEGER NOT NULL DEFAULT 0,
  "18" INTEGER NOT NULL DEFAULT 0,
  "19" INTEGER NOT NULL DEFAULT 0,
  "20" INTEGER NOT NULL DEFAULT 0,
  "21" INTEGER NOT NULL DEFAULT 0,
  "22" INTEGER NOT NULL DEFAULT 0
);

-- The one row of a new file: its kind, its structure version and the defaults of its options.
INSERT INTO "Dades" ("Model", "Versio", "Concurs", "TipusRot", "NumGm", "NumPar", "NumNt",
  "RanquinCat", "Codi=<2005", "GlobalConcurs", "Desempat", "Qualificacio",
  "QInd", "QIndMax", "QIndRes", "QApa", "QApaMax", "QApaRes", "QEquip", "QAgrupar",
  "XarxaMobil", "SelNotesIndividual", "NumNotesIndividual", "SelNotesEquips", "NumNotesEquips",
  "AgeFig", "NotaMaximaD", "NotaMaximaE", "NotaEDeduccio")
VALUES ('AFEM', 36, 1, 1, 5, 4, 3,
  1, 0, 0, 0, 0,
  24, 2, 3, 8, 2, 3, 8, 1,
  0, 0, 3, 0, 10,
  0, 0, 10, 0);
