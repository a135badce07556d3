-- Tarvik central database (MariaDB 10.11).
-- Load it into an empty or existing database: every object is dropped and
-- created again, so loading it twice gives the same empty schema.
-- The server runs in UTC (default-time-zone='+00:00'): every date-time here,
-- and the server clock the devices ask for, is UTC.
-- Statements end with ";" at the end of a line and the function and the
-- triggers of more than one statement sit between DELIMITER lines, so both the
-- mariadb client and the program's own script loader can run this file.
-- Dropping a table drops its triggers. Its last part also brings an older
-- database up to date on its own, keeping the rows (see there).

DROP FUNCTION IF EXISTS fn_proximo_sequencial;
DROP TABLE IF EXISTS sinc_exclusoes;
DROP TABLE IF EXISTS ordem_campos_valor_historico;
DROP TABLE IF EXISTS checklist_resposta_historico;
DROP TABLE IF EXISTS ordem_campos_valor;
DROP TABLE IF EXISTS checklist_resposta;
DROP TABLE IF EXISTS campos_personalizados;
DROP TABLE IF EXISTS checklist_itens;
DROP TABLE IF EXISTS checklist_modelo;
DROP TABLE IF EXISTS ordem_servico_anexos_historico;
DROP TABLE IF EXISTS ordem_servico_itens_historico;
DROP TABLE IF EXISTS ordem_servico_historico;
DROP TABLE IF EXISTS ordem_servico_anexos;
DROP TABLE IF EXISTS ordem_servico_itens;
DROP TABLE IF EXISTS ordem_servico;
DROP TABLE IF EXISTS produto_servico;
DROP TABLE IF EXISTS clientes;
DROP TABLE IF EXISTS funcionario;
DROP TABLE IF EXISTS empresas;
DROP TABLE IF EXISTS sequenciais;

-- Companies. A device is bound to one of them by its CNPJ (digits and
-- capital letters only, no punctuation).
CREATE TABLE empresas (
  empresa_id    INT NOT NULL AUTO_INCREMENT,
  cnpj          VARCHAR(20) NOT NULL,
  nomefantasia  VARCHAR(150),
  razaosocial   VARCHAR(150),
  endereco      VARCHAR(150),
  end_numero    VARCHAR(20),
  complemento   VARCHAR(100),
  bairro        VARCHAR(100),
  fone          VARCHAR(20),
  cidade        VARCHAR(100),
  uf            VARCHAR(2),
  cep           VARCHAR(10),
  ie            VARCHAR(20),
  ativo_qd      TINYINT NOT NULL DEFAULT 1,
  ativo_zap     TINYINT NOT NULL DEFAULT 1,
  created_on    DATETIME DEFAULT CURRENT_TIMESTAMP,
  updated_on    DATETIME DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (empresa_id),
  UNIQUE KEY uk_empresas_cnpj (cnpj)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Employees. email and Qorda_Pass are the login, email lower case. Qorda_Pass
-- holds the password's PBKDF2-HMAC-SHA256 digest, never the password:
-- "pbkdf2-sha256$<iterations>$<salt>$<digest>", salt and digest in Base64
-- (docs/servidor-central.md); tarvik-senhas converts clear ones and sets one.
-- Sit_Qorda = 0 means no access to the app, Sit_Desativado = 1 blocked.
CREATE TABLE funcionario (
  empresa_id        INT NOT NULL,
  funcionario_id    INT NOT NULL,
  funcionario_uuid  VARCHAR(80) NOT NULL,
  Nome              VARCHAR(150),
  Apelido           VARCHAR(60),
  Cidade            VARCHAR(100),
  Uf                VARCHAR(2),
  Cep               VARCHAR(10),
  Fone              VARCHAR(20),
  Celular           VARCHAR(20),
  Tipo_Funcao       VARCHAR(40),
  Cargo             VARCHAR(60),
  Cpf               VARCHAR(14),
  Sit_Desativado    TINYINT NOT NULL DEFAULT 0,
  Sit_Qorda         TINYINT NOT NULL DEFAULT 0,
  Qorda_Pass        VARCHAR(255),
  Acessa_Tovra      TINYINT NOT NULL DEFAULT 0,
  email             VARCHAR(150),
  created_on        DATETIME DEFAULT CURRENT_TIMESTAMP,
  updated_on        DATETIME DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (empresa_id, funcionario_id),
  UNIQUE KEY uk_funcionario_uuid (funcionario_uuid),
  KEY ix_funcionario_sync (empresa_id, updated_on)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Clients. cliente_id is the company's own client number, handed out by
-- fn_proximo_sequencial(empresa_id, 'clientes'); devices insert new clients
-- and update them by cliente_uuid. Columns are nullable because devices send
-- whatever the technician filled in.
CREATE TABLE clientes (
  empresa_id      INT NOT NULL,
  cliente_id      INT NOT NULL,
  cliente_uuid    VARCHAR(80) NOT NULL,
  Razao           VARCHAR(150),
  Fantasia        VARCHAR(150),
  Cpf_Cnpj        VARCHAR(20),
  Rg_Ie           VARCHAR(20),
  Cidade          VARCHAR(100),
  UF              VARCHAR(2),
  Fone            VARCHAR(20),
  Celular         VARCHAR(20),
  Sit_Desativado  TINYINT DEFAULT 0,
  Endereco        VARCHAR(150),
  End_Numero      VARCHAR(20),
  Bairro          VARCHAR(100),
  Complemento     VARCHAR(100),
  Email_1         VARCHAR(150),
  created_on      DATETIME DEFAULT CURRENT_TIMESTAMP,
  updated_on      DATETIME DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  created_by      VARCHAR(80),
  PRIMARY KEY (empresa_id, cliente_id),
  UNIQUE KEY uk_clientes_uuid (cliente_uuid),
  KEY ix_clientes_sync (empresa_id, updated_on)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Catalogue of products and services, maintained by the back office and
-- only read by the devices.
CREATE TABLE produto_servico (
  id               INT NOT NULL AUTO_INCREMENT,
  empresa_id       INT NOT NULL,
  prodserver_uuid  VARCHAR(80) NOT NULL,
  tipo             VARCHAR(20) NOT NULL DEFAULT 'produto',
  descricao        VARCHAR(255) NOT NULL,
  valor_unitario   DOUBLE NOT NULL DEFAULT 0,
  ativo            BOOLEAN NOT NULL DEFAULT TRUE,
  created_on       DATETIME DEFAULT CURRENT_TIMESTAMP,
  updated_on       DATETIME DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (id),
  UNIQUE KEY uk_produto_servico_uuid (prodserver_uuid),
  KEY ix_produto_servico_sync (empresa_id, updated_on)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Service orders. id is the company's own order number (fn_proximo_sequencial
-- with 'ordem_servico'); ordem_uuid is the identity shared with the devices,
-- and its unique key turns a repeated insert into an update.
-- excluida is set by the back office; devices receive it like any change.
-- checklist_modelo_id is the checklist template the order carries: chosen by
-- the back office, or added on the device to an order that had none.
CREATE TABLE ordem_servico (
  empresa_id      INT NOT NULL,
  id              INT NOT NULL,
  ordem_uuid      VARCHAR(80) NOT NULL,
  cliente_uuid    VARCHAR(80),
  tecnico_uuid    VARCHAR(80),
  status          VARCHAR(20),
  descricao       TEXT,
  data_inicio     DATETIME NULL,
  data_concluida  DATETIME NULL,
  data_cancelada  DATETIME NULL,
  assinatura_Tec  LONGBLOB,
  assinatura_Cli  LONGBLOB,
  checklist_modelo_id INT NULL,
  excluida        TINYINT NOT NULL DEFAULT 0,
  created_on      DATETIME DEFAULT CURRENT_TIMESTAMP,
  created_by      VARCHAR(80),
  updated_on      DATETIME DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  versao          BIGINT NOT NULL DEFAULT 1,
  PRIMARY KEY (empresa_id, id),
  UNIQUE KEY uk_ordem_servico_uuid (ordem_uuid),
  KEY ix_ordem_servico_sync (empresa_id, updated_on),
  KEY ix_ordem_servico_tecnico (empresa_id, tecnico_uuid, updated_on)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Every row of the order tables (orders, items, attachments, and the checklist answers and field
-- values further down) carries a version that the server counts up at each change, whoever makes
-- it (the triggers at the end of this file): a device knows which version it last received or
-- wrote, so a change made in between, even within the same second, is never mistaken for its own.

-- Versions of orders, items and attachments that left the table: replaced by a device's upload
-- after the back office had changed them, replaced on the server by a device's version of the
-- same field, deleted on one side while the other changed them, or a device's change to an order
-- reassigned to another technician. origem says whose version the row holds ('servidor' or
-- 'dispositivo'); motivo why it was kept. Devices only insert here (server/grants.sql); the
-- triggers keep every deleted row; the back office reads it. One row per version and origin (and
-- content, for a device's version): a copy made twice (a run cut and retried) adds nothing.
CREATE TABLE ordem_servico_historico (
  historico_id    BIGINT NOT NULL AUTO_INCREMENT,
  empresa_id      INT NOT NULL,
  id              INT NOT NULL,
  ordem_uuid      VARCHAR(80) NOT NULL,
  cliente_uuid    VARCHAR(80),
  tecnico_uuid    VARCHAR(80),
  status          VARCHAR(20),
  descricao       TEXT,
  data_inicio     DATETIME NULL,
  data_concluida  DATETIME NULL,
  data_cancelada  DATETIME NULL,
  assinatura_Tec  LONGBLOB,
  assinatura_Cli  LONGBLOB,
  checklist_modelo_id INT NULL,
  excluida        TINYINT NOT NULL DEFAULT 0,
  created_on      DATETIME NULL,
  created_by      VARCHAR(80),
  updated_on      DATETIME NULL,
  versao          BIGINT NOT NULL DEFAULT 0,
  origem          VARCHAR(12) NOT NULL DEFAULT 'servidor',
  motivo          VARCHAR(20) NOT NULL DEFAULT 'substituida',
  substituida_em  DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  substituida_por_dispositivo VARCHAR(80),
  substituida_por_tecnico     VARCHAR(80),
  PRIMARY KEY (historico_id),
  -- A device's version: the MD5 of its values, so that two devices' changes made on the same
  -- version are both kept, and the same change sent twice is kept once.
  versao_do_dispositivo CHAR(32) NOT NULL DEFAULT '',
  UNIQUE KEY uk_ordem_servico_historico_versao (ordem_uuid, versao, origem, versao_do_dispositivo),
  KEY ix_ordem_servico_historico_empresa (empresa_id, substituida_em)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Order items. Items and attachments have no foreign key to ordem_servico:
-- devices send attachments without checking that their order arrived, and a
-- late order must not cost the files already sent. Their empresa_id is filled
-- by the server (server/grants.sql): the device's company, or the order's.
CREATE TABLE ordem_servico_itens (
  empresa_id       INT NOT NULL DEFAULT 0,
  item             INT NOT NULL DEFAULT 0,
  item_uuid        VARCHAR(80) NOT NULL,
  ordem_uuid       VARCHAR(80) NOT NULL,
  prodserver_uuid  VARCHAR(80) NOT NULL,
  tipo             VARCHAR(20) NOT NULL DEFAULT 'produto',
  descricao        TEXT NOT NULL,
  valor_unitario   DOUBLE NOT NULL DEFAULT 0,
  quantidade       DOUBLE NOT NULL DEFAULT 1,
  total            DOUBLE AS (quantidade * valor_unitario) STORED,
  created_on       DATETIME DEFAULT CURRENT_TIMESTAMP,
  updated_on       DATETIME DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  versao           BIGINT NOT NULL DEFAULT 1,
  PRIMARY KEY (item_uuid),
  KEY ix_ordem_servico_itens_ordem (ordem_uuid),
  KEY ix_ordem_servico_itens_sync (updated_on),
  KEY ix_ordem_servico_itens_empresa (empresa_id, updated_on)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE ordem_servico_itens_historico (
  historico_id     BIGINT NOT NULL AUTO_INCREMENT,
  empresa_id       INT NOT NULL DEFAULT 0,
  item             INT NOT NULL DEFAULT 0,
  item_uuid        VARCHAR(80) NOT NULL,
  ordem_uuid       VARCHAR(80) NOT NULL,
  prodserver_uuid  VARCHAR(80),
  tipo             VARCHAR(20),
  descricao        TEXT,
  valor_unitario   DOUBLE,
  quantidade       DOUBLE,
  created_on       DATETIME NULL,
  updated_on       DATETIME NULL,
  versao           BIGINT NOT NULL DEFAULT 0,
  origem           VARCHAR(12) NOT NULL DEFAULT 'servidor',
  motivo           VARCHAR(20) NOT NULL DEFAULT 'substituida',
  substituida_em   DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  substituida_por_dispositivo VARCHAR(80),
  substituida_por_tecnico     VARCHAR(80),
  PRIMARY KEY (historico_id),
  -- A device's version: the MD5 of its values, so that two devices' changes made on the same
  -- version are both kept, and the same change sent twice is kept once.
  versao_do_dispositivo CHAR(32) NOT NULL DEFAULT '',
  UNIQUE KEY uk_ordem_servico_itens_historico_versao (item_uuid, versao, origem, versao_do_dispositivo),
  KEY ix_ordem_servico_itens_historico_ordem (ordem_uuid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Order attachments: photographs, PDF files and voice recordings, whole.
-- The server needs a max_allowed_packet larger than the biggest file.
CREATE TABLE ordem_servico_anexos (
  empresa_id     INT NOT NULL DEFAULT 0,
  item           INT NOT NULL DEFAULT 0,
  item_uuid      VARCHAR(80) NOT NULL,
  ordem_uuid     VARCHAR(80) NOT NULL,
  tipo           VARCHAR(20) NOT NULL,
  descricao      TEXT,
  arquivo_anexo  LONGBLOB,
  created_on     DATETIME DEFAULT CURRENT_TIMESTAMP,
  updated_on     DATETIME DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  versao         BIGINT NOT NULL DEFAULT 1,
  PRIMARY KEY (item_uuid),
  KEY ix_ordem_servico_anexos_ordem (ordem_uuid),
  KEY ix_ordem_servico_anexos_sync (updated_on),
  KEY ix_ordem_servico_anexos_empresa (empresa_id, updated_on)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A replaced description keeps no copy of an unchanged file: arquivo_anexo is NULL there and
-- arquivo_copiado 0.
CREATE TABLE ordem_servico_anexos_historico (
  historico_id     BIGINT NOT NULL AUTO_INCREMENT,
  empresa_id       INT NOT NULL DEFAULT 0,
  item             INT NOT NULL DEFAULT 0,
  item_uuid        VARCHAR(80) NOT NULL,
  ordem_uuid       VARCHAR(80) NOT NULL,
  tipo             VARCHAR(20),
  descricao        TEXT,
  arquivo_anexo    LONGBLOB,
  arquivo_copiado  TINYINT NOT NULL DEFAULT 1,
  created_on       DATETIME NULL,
  updated_on       DATETIME NULL,
  versao           BIGINT NOT NULL DEFAULT 0,
  origem           VARCHAR(12) NOT NULL DEFAULT 'servidor',
  motivo           VARCHAR(20) NOT NULL DEFAULT 'substituida',
  substituida_em   DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  substituida_por_dispositivo VARCHAR(80),
  substituida_por_tecnico     VARCHAR(80),
  PRIMARY KEY (historico_id),
  -- A device's version: the MD5 of its values, so that two devices' changes made on the same
  -- version are both kept, and the same change sent twice is kept once.
  versao_do_dispositivo CHAR(32) NOT NULL DEFAULT '',
  UNIQUE KEY uk_ordem_servico_anexos_historico_versao (item_uuid, versao, origem, versao_do_dispositivo),
  KEY ix_ordem_servico_anexos_historico_ordem (ordem_uuid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Rows deleted from the order tables, written by the triggers below whoever deletes (a device or
-- the back office with a plain DELETE), stamped by the server's clock: devices read the company's
-- deletions past their mark and drop their copies, and a device never sends a deleted row back.
CREATE TABLE sinc_exclusoes (
  tabela         VARCHAR(64) NOT NULL,
  registro_uuid  VARCHAR(80) NOT NULL,
  ordem_uuid     VARCHAR(80) NOT NULL,
  empresa_id     INT NULL,
  excluido_em    DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (tabela, registro_uuid),
  KEY ix_sinc_exclusoes_sync (empresa_id, excluido_em)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Last number handed out per company and table.
CREATE TABLE sequenciais (
  empresa_id  INT NOT NULL,
  tabela      VARCHAR(64) NOT NULL,
  ultimo      INT NOT NULL DEFAULT 0,
  created_on  DATETIME DEFAULT CURRENT_TIMESTAMP,
  updated_on  DATETIME DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (empresa_id, tabela)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Next number of a company for a table ('clientes', 'ordem_servico').
-- The upsert locks the counter row until the calling statement commits, so
-- concurrent inserts get distinct numbers; LAST_INSERT_ID(expr) carries the
-- new value out of the upsert. Rows the back office inserted with their own
-- numbers are skipped over. Declared NOT DETERMINISTIC so that every call is
-- evaluated: on a server with binary logging, loading it therefore needs
-- log_bin_trust_function_creators=1. It runs with the rights of the
-- administrator who loaded it (SQL SECURITY DEFINER). Devices never call it:
-- they send number 0 and the server numbers the row in the row's own company
-- (triggers in server/grants.sql).
DELIMITER $$
CREATE FUNCTION fn_proximo_sequencial(p_empresa_id INT, p_tabela VARCHAR(64))
RETURNS INT
NOT DETERMINISTIC
MODIFIES SQL DATA
SQL SECURITY DEFINER
BEGIN
  DECLARE v_maior INT DEFAULT 0;
  IF p_tabela = 'clientes' THEN
    SELECT COALESCE(MAX(cliente_id), 0) INTO v_maior FROM clientes WHERE empresa_id = p_empresa_id;
  ELSEIF p_tabela = 'ordem_servico' THEN
    SELECT COALESCE(MAX(id), 0) INTO v_maior FROM ordem_servico WHERE empresa_id = p_empresa_id;
  END IF;
  INSERT INTO sequenciais (empresa_id, tabela, ultimo)
    VALUES (p_empresa_id, p_tabela, LAST_INSERT_ID(v_maior + 1))
    ON DUPLICATE KEY UPDATE ultimo = LAST_INSERT_ID(GREATEST(ultimo, v_maior) + 1);
  RETURN LAST_INSERT_ID();
END$$
DELIMITER ;

-- From here to the end, a load creates only what is missing and makes the triggers again, touching
-- no row: on a database made by an older version of this file, this part alone brings it up to date
-- (docs/servidor-central.md, section 7):
--   sed -n '/^-- From here to the end, a load/,$p' server/schema.sql | mariadb tar_vik
-- So tables added here are CREATE TABLE IF NOT EXISTS, and a column added to an older table is
-- written in its CREATE TABLE above and again as an ALTER here.

ALTER TABLE ordem_servico ADD COLUMN IF NOT EXISTS checklist_modelo_id INT NULL AFTER assinatura_Cli;
ALTER TABLE ordem_servico_historico ADD COLUMN IF NOT EXISTS checklist_modelo_id INT NULL AFTER assinatura_Cli;

-- Checklists: a company's templates and their ordered items, and its custom fields of orders, all
-- maintained by the back office and only read by the devices. They are deactivated (ativo = 0),
-- never deleted: answers and values on the devices and here refer to them by id.
-- The kind (tipo) of an item or a field says how its answer is written: 'sim_nao' 'sim', 'nao' or
-- 'na'; 'texto' as typed; 'numero' a decimal with '.'; 'data' 'YYYY-MM-DD'; 'lista' the chosen
-- option's text, opcoes holding the options one per line; 'foto' the item_uuid of the order's
-- attachment (ordem_servico_anexos). NULL: not answered.
CREATE TABLE IF NOT EXISTS checklist_modelo (
  id          INT NOT NULL AUTO_INCREMENT,
  empresa_id  INT NOT NULL,
  nome        VARCHAR(150) NOT NULL,
  ativo       TINYINT NOT NULL DEFAULT 1,
  created_on  DATETIME DEFAULT CURRENT_TIMESTAMP,
  updated_on  DATETIME DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (id),
  KEY ix_checklist_modelo_sync (empresa_id, updated_on)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- An item inserted with empresa_id 0 gets its template's company (trigger below).
CREATE TABLE IF NOT EXISTS checklist_itens (
  id           INT NOT NULL AUTO_INCREMENT,
  empresa_id   INT NOT NULL DEFAULT 0,
  modelo_id    INT NOT NULL,
  posicao      INT NOT NULL DEFAULT 0,
  descricao    VARCHAR(500) NOT NULL,
  tipo         VARCHAR(20) NOT NULL DEFAULT 'sim_nao',
  opcoes       TEXT,
  obrigatorio  TINYINT NOT NULL DEFAULT 0,
  ativo        TINYINT NOT NULL DEFAULT 1,
  created_on   DATETIME DEFAULT CURRENT_TIMESTAMP,
  updated_on   DATETIME DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (id),
  KEY ix_checklist_itens_sync (empresa_id, updated_on),
  KEY ix_checklist_itens_modelo (modelo_id, posicao),
  CONSTRAINT ck_checklist_itens_tipo CHECK (tipo IN ('sim_nao', 'texto', 'numero', 'data', 'lista', 'foto')),
  CONSTRAINT fk_checklist_itens_modelo FOREIGN KEY (modelo_id) REFERENCES checklist_modelo (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS campos_personalizados (
  id           INT NOT NULL AUTO_INCREMENT,
  empresa_id   INT NOT NULL,
  nome         VARCHAR(150) NOT NULL,
  tipo         VARCHAR(20) NOT NULL DEFAULT 'texto',
  opcoes       TEXT,
  obrigatorio  TINYINT NOT NULL DEFAULT 0,
  posicao      INT NOT NULL DEFAULT 0,
  ativo        TINYINT NOT NULL DEFAULT 1,
  created_on   DATETIME DEFAULT CURRENT_TIMESTAMP,
  updated_on   DATETIME DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (id),
  KEY ix_campos_personalizados_sync (empresa_id, updated_on),
  CONSTRAINT ck_campos_personalizados_tipo CHECK (tipo IN ('sim_nao', 'texto', 'numero', 'data', 'lista', 'foto'))
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- An order's answers to its checklist's items and its custom fields' values, one per order and item
-- (field), written by the devices and the back office and synchronised like the order's items: no
-- foreign key to ordem_servico either, and empresa_id filled by the server (server/grants.sql). A
-- row inserted without a UUID (the back office) gets one (trigger below).
CREATE TABLE IF NOT EXISTS checklist_resposta (
  empresa_id     INT NOT NULL DEFAULT 0,
  resposta_uuid  VARCHAR(80) NOT NULL,
  ordem_uuid     VARCHAR(80) NOT NULL,
  item_id        INT NOT NULL,
  resposta       TEXT,
  created_on     DATETIME DEFAULT CURRENT_TIMESTAMP,
  updated_on     DATETIME DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  versao         BIGINT NOT NULL DEFAULT 1,
  PRIMARY KEY (resposta_uuid),
  UNIQUE KEY uk_checklist_resposta_item (ordem_uuid, item_id),
  KEY ix_checklist_resposta_empresa (empresa_id, updated_on)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS ordem_campos_valor (
  empresa_id   INT NOT NULL DEFAULT 0,
  valor_uuid   VARCHAR(80) NOT NULL,
  ordem_uuid   VARCHAR(80) NOT NULL,
  campo_id     INT NOT NULL,
  valor        TEXT,
  created_on   DATETIME DEFAULT CURRENT_TIMESTAMP,
  updated_on   DATETIME DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  versao       BIGINT NOT NULL DEFAULT 1,
  PRIMARY KEY (valor_uuid),
  UNIQUE KEY uk_ordem_campos_valor_campo (ordem_uuid, campo_id),
  KEY ix_ordem_campos_valor_empresa (empresa_id, updated_on)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Their versions that left the table, as for the order's items.
CREATE TABLE IF NOT EXISTS checklist_resposta_historico (
  historico_id   BIGINT NOT NULL AUTO_INCREMENT,
  empresa_id     INT NOT NULL DEFAULT 0,
  resposta_uuid  VARCHAR(80) NOT NULL,
  ordem_uuid     VARCHAR(80) NOT NULL,
  item_id        INT,
  resposta       TEXT,
  created_on     DATETIME NULL,
  updated_on     DATETIME NULL,
  versao         BIGINT NOT NULL DEFAULT 0,
  origem         VARCHAR(12) NOT NULL DEFAULT 'servidor',
  motivo         VARCHAR(20) NOT NULL DEFAULT 'substituida',
  substituida_em DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  substituida_por_dispositivo VARCHAR(80),
  substituida_por_tecnico     VARCHAR(80),
  PRIMARY KEY (historico_id),
  versao_do_dispositivo CHAR(32) NOT NULL DEFAULT '',
  UNIQUE KEY uk_checklist_resposta_historico_versao (resposta_uuid, versao, origem, versao_do_dispositivo),
  KEY ix_checklist_resposta_historico_ordem (ordem_uuid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS ordem_campos_valor_historico (
  historico_id   BIGINT NOT NULL AUTO_INCREMENT,
  empresa_id     INT NOT NULL DEFAULT 0,
  valor_uuid     VARCHAR(80) NOT NULL,
  ordem_uuid     VARCHAR(80) NOT NULL,
  campo_id       INT,
  valor          TEXT,
  created_on     DATETIME NULL,
  updated_on     DATETIME NULL,
  versao         BIGINT NOT NULL DEFAULT 0,
  origem         VARCHAR(12) NOT NULL DEFAULT 'servidor',
  motivo         VARCHAR(20) NOT NULL DEFAULT 'substituida',
  substituida_em DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  substituida_por_dispositivo VARCHAR(80),
  substituida_por_tecnico     VARCHAR(80),
  PRIMARY KEY (historico_id),
  versao_do_dispositivo CHAR(32) NOT NULL DEFAULT '',
  UNIQUE KEY uk_ordem_campos_valor_historico_versao (valor_uuid, versao, origem, versao_do_dispositivo),
  KEY ix_ordem_campos_valor_historico_ordem (ordem_uuid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- An item belongs to its template's company; 0 when the template is missing, which the foreign key
-- then refuses.
CREATE OR REPLACE TRIGGER tr_checklist_itens_empresa BEFORE INSERT ON checklist_itens FOR EACH ROW
  SET NEW.empresa_id = IF(NEW.empresa_id <> 0, NEW.empresa_id,
                          COALESCE((SELECT empresa_id FROM checklist_modelo WHERE id = NEW.modelo_id), 0));

-- Answers and values inserted without a UUID get one, written like the devices' own.
CREATE OR REPLACE TRIGGER tr_checklist_resposta_uuid BEFORE INSERT ON checklist_resposta FOR EACH ROW
  SET NEW.resposta_uuid = IF(COALESCE(NEW.resposta_uuid, '') = '', CONCAT('{', UPPER(UUID()), '}'),
                             NEW.resposta_uuid);
CREATE OR REPLACE TRIGGER tr_ordem_campos_valor_uuid BEFORE INSERT ON ordem_campos_valor FOR EACH ROW
  SET NEW.valor_uuid = IF(COALESCE(NEW.valor_uuid, '') = '', CONCAT('{', UPPER(UUID()), '}'),
                          NEW.valor_uuid);

-- Versions: the server counts a row's version up at every change, whoever makes it.
CREATE OR REPLACE TRIGGER tr_ordem_servico_versao BEFORE UPDATE ON ordem_servico FOR EACH ROW
  SET NEW.versao = OLD.versao + 1;
CREATE OR REPLACE TRIGGER tr_ordem_servico_itens_versao BEFORE UPDATE ON ordem_servico_itens FOR EACH ROW
  SET NEW.versao = OLD.versao + 1;
CREATE OR REPLACE TRIGGER tr_ordem_servico_anexos_versao BEFORE UPDATE ON ordem_servico_anexos FOR EACH ROW
  SET NEW.versao = OLD.versao + 1;
CREATE OR REPLACE TRIGGER tr_checklist_resposta_versao BEFORE UPDATE ON checklist_resposta FOR EACH ROW
  SET NEW.versao = OLD.versao + 1;
CREATE OR REPLACE TRIGGER tr_ordem_campos_valor_versao BEFORE UPDATE ON ordem_campos_valor FOR EACH ROW
  SET NEW.versao = OLD.versao + 1;

-- Deletions, by a device or by the back office: the row's last version goes to the history and its
-- key to sinc_exclusoes, which the devices read. Triggers run with the rights of the administrator
-- who loaded this file, so devices need no right on either table for it.
DELIMITER $$
CREATE OR REPLACE TRIGGER tr_ordem_servico_exclusao AFTER DELETE ON ordem_servico FOR EACH ROW
BEGIN
  INSERT IGNORE INTO ordem_servico_historico (empresa_id, id, ordem_uuid, cliente_uuid, tecnico_uuid, status,
    descricao, data_inicio, data_concluida, data_cancelada, assinatura_Tec, assinatura_Cli, checklist_modelo_id,
    excluida, created_on, created_by, updated_on, versao, origem, motivo)
  VALUES (OLD.empresa_id, OLD.id, OLD.ordem_uuid, OLD.cliente_uuid, OLD.tecnico_uuid, OLD.status, OLD.descricao,
    OLD.data_inicio, OLD.data_concluida, OLD.data_cancelada, OLD.assinatura_Tec, OLD.assinatura_Cli,
    OLD.checklist_modelo_id, OLD.excluida, OLD.created_on, OLD.created_by, OLD.updated_on, OLD.versao, 'servidor',
    'excluida');
  INSERT INTO sinc_exclusoes (tabela, registro_uuid, ordem_uuid, empresa_id)
  VALUES ('ordem_servico', OLD.ordem_uuid, OLD.ordem_uuid, OLD.empresa_id)
  ON DUPLICATE KEY UPDATE excluido_em = CURRENT_TIMESTAMP, empresa_id = VALUES(empresa_id);
END$$
CREATE OR REPLACE TRIGGER tr_ordem_servico_itens_exclusao AFTER DELETE ON ordem_servico_itens FOR EACH ROW
BEGIN
  INSERT IGNORE INTO ordem_servico_itens_historico (empresa_id, item, item_uuid, ordem_uuid, prodserver_uuid, tipo, descricao,
    valor_unitario, quantidade, created_on, updated_on, versao, origem, motivo)
  VALUES (OLD.empresa_id, OLD.item, OLD.item_uuid, OLD.ordem_uuid, OLD.prodserver_uuid, OLD.tipo, OLD.descricao, OLD.valor_unitario,
    OLD.quantidade, OLD.created_on, OLD.updated_on, OLD.versao, 'servidor', 'excluida');
  INSERT INTO sinc_exclusoes (tabela, registro_uuid, ordem_uuid, empresa_id)
  VALUES ('ordem_servico_itens', OLD.item_uuid, OLD.ordem_uuid,
    OLD.empresa_id)
  ON DUPLICATE KEY UPDATE excluido_em = CURRENT_TIMESTAMP, empresa_id = VALUES(empresa_id);
END$$
CREATE OR REPLACE TRIGGER tr_ordem_servico_anexos_exclusao AFTER DELETE ON ordem_servico_anexos FOR EACH ROW
BEGIN
  INSERT IGNORE INTO ordem_servico_anexos_historico (empresa_id, item, item_uuid, ordem_uuid, tipo, descricao, arquivo_anexo,
    created_on, updated_on, versao, origem, motivo)
  VALUES (OLD.empresa_id, OLD.item, OLD.item_uuid, OLD.ordem_uuid, OLD.tipo, OLD.descricao, OLD.arquivo_anexo, OLD.created_on,
    OLD.updated_on, OLD.versao, 'servidor', 'excluida');
  INSERT INTO sinc_exclusoes (tabela, registro_uuid, ordem_uuid, empresa_id)
  VALUES ('ordem_servico_anexos', OLD.item_uuid, OLD.ordem_uuid,
    OLD.empresa_id)
  ON DUPLICATE KEY UPDATE excluido_em = CURRENT_TIMESTAMP, empresa_id = VALUES(empresa_id);
END$$
CREATE OR REPLACE TRIGGER tr_checklist_resposta_exclusao AFTER DELETE ON checklist_resposta FOR EACH ROW
BEGIN
  INSERT IGNORE INTO checklist_resposta_historico (empresa_id, resposta_uuid, ordem_uuid, item_id, resposta, created_on,
    updated_on, versao, origem, motivo)
  VALUES (OLD.empresa_id, OLD.resposta_uuid, OLD.ordem_uuid, OLD.item_id, OLD.resposta, OLD.created_on, OLD.updated_on,
    OLD.versao, 'servidor', 'excluida');
  INSERT INTO sinc_exclusoes (tabela, registro_uuid, ordem_uuid, empresa_id)
  VALUES ('checklist_resposta', OLD.resposta_uuid, OLD.ordem_uuid, OLD.empresa_id)
  ON DUPLICATE KEY UPDATE excluido_em = CURRENT_TIMESTAMP, empresa_id = VALUES(empresa_id);
END$$
CREATE OR REPLACE TRIGGER tr_ordem_campos_valor_exclusao AFTER DELETE ON ordem_campos_valor FOR EACH ROW
BEGIN
  INSERT IGNORE INTO ordem_campos_valor_historico (empresa_id, valor_uuid, ordem_uuid, campo_id, valor, created_on,
    updated_on, versao, origem, motivo)
  VALUES (OLD.empresa_id, OLD.valor_uuid, OLD.ordem_uuid, OLD.campo_id, OLD.valor, OLD.created_on, OLD.updated_on,
    OLD.versao, 'servidor', 'excluida');
  INSERT INTO sinc_exclusoes (tabela, registro_uuid, ordem_uuid, empresa_id)
  VALUES ('ordem_campos_valor', OLD.valor_uuid, OLD.ordem_uuid, OLD.empresa_id)
  ON DUPLICATE KEY UPDATE excluido_em = CURRENT_TIMESTAMP, empresa_id = VALUES(empresa_id);
END$$
DELIMITER ;
