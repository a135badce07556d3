-- Device accounts: one MariaDB account per device, reaching only its own company.
--
-- Each company the devices use gets a schema of its own, named after the program's database
-- (tar_vik_empresa_1 for company 1 of tar_vik), holding one view per table the devices use, named
-- like the table, with the company filter and WITH CHECK OPTION. A device's account is granted only
-- those views and connects with that schema as its database, so the program's SQL is the same and
-- the server itself keeps companies apart: rows of another company are invisible, and a write that
-- would touch or create one fails. Nobody but the administrator has a right on the base tables.
--
-- Load it as an administrator into the program's database, after schema.sql:
--
--   mariadb tar_vik < server/grants.sql
--
-- and create each device's account, with the company's CNPJ and a name for the device:
--
--   CALL criar_conta_dispositivo('11222333000181', 'Tablet do João');
--
-- which returns usuario, senha and banco for the device's [servidor] settings. A lost device:
--
--   CALL revogar_conta_dispositivo('tvd_…');
--
-- ends the account at once, its open sessions included. Session variables read when an account is
-- created: @host_dispositivo (default '%') and @exigir_tls_dispositivo (default 1: the server
-- refuses the account without TLS; 0 only while the server has no TLS).
--
-- Loading this file again (a new version of the program) brings older servers up to date, makes
-- the views again and leaves every account with exactly these grants; the tables and columns it
-- names come first, from the last part of schema.sql (docs/servidor-central.md, section 7). Its
-- procedures and triggers run with the rights of the administrator who loaded it: that account must
-- go on existing.

-- Tables older than this file would leave it half loaded (its triggers dropped, not made again):
-- stop before changing anything.
DELIMITER $$
BEGIN NOT ATOMIC
  IF (SELECT COUNT(DISTINCT TABLE_NAME) FROM information_schema.COLUMNS
      WHERE TABLE_SCHEMA = DATABASE()
        AND (TABLE_NAME IN ('checklist_modelo', 'checklist_itens', 'campos_personalizados', 'checklist_resposta',
                            'ordem_campos_valor', 'checklist_resposta_historico', 'ordem_campos_valor_historico')
             OR (TABLE_NAME IN ('ordem_servico', 'ordem_servico_historico')
                 AND COLUMN_NAME = 'checklist_modelo_id'))) < 9 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Faltam neste banco tabelas e colunas de server/schema.sql: carregue '
      'antes a última parte dele (docs/servidor-central.md, seção 7).';
  END IF;
END$$
DELIMITER ;

-- Servers made before device accounts: items, attachments and their history get the company of
-- their order.
ALTER TABLE ordem_servico_itens ADD COLUMN IF NOT EXISTS empresa_id INT NOT NULL DEFAULT 0 FIRST,
  ADD KEY IF NOT EXISTS ix_ordem_servico_itens_empresa (empresa_id, updated_on);
ALTER TABLE ordem_servico_anexos ADD COLUMN IF NOT EXISTS empresa_id INT NOT NULL DEFAULT 0 FIRST,
  ADD KEY IF NOT EXISTS ix_ordem_servico_anexos_empresa (empresa_id, updated_on);
ALTER TABLE ordem_servico_itens_historico ADD COLUMN IF NOT EXISTS empresa_id INT NOT NULL DEFAULT 0 AFTER historico_id;
ALTER TABLE ordem_servico_anexos_historico ADD COLUMN IF NOT EXISTS empresa_id INT NOT NULL DEFAULT 0 AFTER historico_id;
UPDATE ordem_servico_itens f JOIN ordem_servico o ON o.ordem_uuid = f.ordem_uuid
  SET f.empresa_id = o.empresa_id WHERE f.empresa_id = 0;
UPDATE ordem_servico_anexos f JOIN ordem_servico o ON o.ordem_uuid = f.ordem_uuid
  SET f.empresa_id = o.empresa_id WHERE f.empresa_id = 0;
UPDATE ordem_servico_itens_historico f JOIN ordem_servico o ON o.ordem_uuid = f.ordem_uuid
  SET f.empresa_id = o.empresa_id WHERE f.empresa_id = 0;
UPDATE ordem_servico_anexos_historico f JOIN ordem_servico o ON o.ordem_uuid = f.ordem_uuid
  SET f.empresa_id = o.empresa_id WHERE f.empresa_id = 0;

-- The accounts, revoked ones included (revogada_em), so an administrator can see which device had
-- which account. Kept when schema.sql is loaded again.
CREATE TABLE IF NOT EXISTS contas_dispositivo (
  usuario        VARCHAR(80) NOT NULL,
  host           VARCHAR(255) NOT NULL DEFAULT '%',
  empresa_id     INT NOT NULL,
  nome_aparelho  VARCHAR(150),
  exigir_tls     TINYINT NOT NULL DEFAULT 1,
  criada_em      DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  revogada_em    DATETIME NULL,
  PRIMARY KEY (usuario),
  KEY ix_contas_dispositivo_empresa (empresa_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

DROP FUNCTION IF EXISTS fn_empresa_da_conta;
DROP FUNCTION IF EXISTS fn_empresa_do_registro;
DROP PROCEDURE IF EXISTS preparar_esquema_empresa;
DROP PROCEDURE IF EXISTS conceder_conta_dispositivo;
DROP PROCEDURE IF EXISTS criar_conta_dispositivo_da_empresa;
DROP PROCEDURE IF EXISTS criar_conta_dispositivo;
DROP PROCEDURE IF EXISTS revogar_conta_dispositivo;
DROP PROCEDURE IF EXISTS atualizar_contas_dispositivo;
DROP TRIGGER IF EXISTS tr_clientes_empresa_insercao;
DROP TRIGGER IF EXISTS tr_clientes_empresa_alteracao;
DROP TRIGGER IF EXISTS tr_ordem_servico_empresa_insercao;
DROP TRIGGER IF EXISTS tr_ordem_servico_empresa_alteracao;
DROP TRIGGER IF EXISTS tr_ordem_servico_itens_empresa_insercao;
DROP TRIGGER IF EXISTS tr_ordem_servico_itens_empresa_alteracao;
DROP TRIGGER IF EXISTS tr_ordem_servico_anexos_empresa_insercao;
DROP TRIGGER IF EXISTS tr_ordem_servico_anexos_empresa_alteracao;
DROP TRIGGER IF EXISTS tr_ordem_servico_itens_historico_empresa;
DROP TRIGGER IF EXISTS tr_ordem_servico_anexos_historico_empresa;
DROP TRIGGER IF EXISTS tr_checklist_resposta_empresa_insercao;
DROP TRIGGER IF EXISTS tr_checklist_resposta_empresa_alteracao;
DROP TRIGGER IF EXISTS tr_ordem_campos_valor_empresa_insercao;
DROP TRIGGER IF EXISTS tr_ordem_campos_valor_empresa_alteracao;
DROP TRIGGER IF EXISTS tr_checklist_resposta_historico_empresa;
DROP TRIGGER IF EXISTS tr_ordem_campos_valor_historico_empresa;

DELIMITER $$

-- The company of the session's device account; NULL for any other account (the back office).
CREATE FUNCTION fn_empresa_da_conta() RETURNS INT
NOT DETERMINISTIC
READS SQL DATA
SQL SECURITY DEFINER
BEGIN
  RETURN (SELECT empresa_id FROM contas_dispositivo
          WHERE usuario = SUBSTRING_INDEX(USER(), '@', 1) AND revogada_em IS NULL);
END$$

-- Numbering checks the company: a new client or order sent with number 0 gets the next number of
-- its own company (the view has already bound the company), and a device's own number is never
-- taken, so no device can push its company's numbers out of range. The back office may still give
-- its own numbers.
CREATE TRIGGER tr_clientes_empresa_insercao BEFORE INSERT ON clientes FOR EACH ROW
BEGIN
  IF NEW.cliente_id = 0 OR fn_empresa_da_conta() IS NOT NULL THEN
    SET NEW.cliente_id = fn_proximo_sequencial(NEW.empresa_id, 'clientes');
  END IF;
END$$
CREATE TRIGGER tr_ordem_servico_empresa_insercao BEFORE INSERT ON ordem_servico FOR EACH ROW
BEGIN
  IF NEW.id = 0 OR fn_empresa_da_conta() IS NOT NULL THEN
    SET NEW.id = fn_proximo_sequencial(NEW.empresa_id, 'ordem_servico');
  END IF;
END$$

-- A row never changes company (an upsert through a view must not take another company's row
-- over), and a device never renumbers.
CREATE TRIGGER tr_clientes_empresa_alteracao BEFORE UPDATE ON clientes FOR EACH ROW
BEGIN
  IF NEW.empresa_id <> OLD.empresa_id
     OR (NEW.cliente_id <> OLD.cliente_id AND fn_empresa_da_conta() IS NOT NULL) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Um cliente não muda de empresa nem de número.';
  END IF;
END$$
CREATE TRIGGER tr_ordem_servico_empresa_alteracao BEFORE UPDATE ON ordem_servico FOR EACH ROW
BEGIN
  IF NEW.empresa_id <> OLD.empresa_id OR (NEW.id <> OLD.id AND fn_empresa_da_conta() IS NOT NULL) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Uma ordem de serviço não muda de empresa nem de número.';
  END IF;
END$$

-- Items, attachments, checklist answers, field values and their history name no company in the
-- devices' statements: a device's row belongs to the device's company, a back-office row to its
-- order's.
CREATE FUNCTION fn_empresa_do_registro(p_ordem_uuid VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci)
RETURNS INT
NOT DETERMINISTIC
READS SQL DATA
SQL SECURITY DEFINER
BEGIN
  RETURN COALESCE(fn_empresa_da_conta(),
                  (SELECT empresa_id FROM ordem_servico WHERE ordem_uuid = p_ordem_uuid), 0);
END$$
CREATE TRIGGER tr_ordem_servico_itens_empresa_insercao BEFORE INSERT ON ordem_servico_itens FOR EACH ROW
  IF NEW.empresa_id = 0 THEN SET NEW.empresa_id = fn_empresa_do_registro(NEW.ordem_uuid); END IF$$
CREATE TRIGGER tr_ordem_servico_anexos_empresa_insercao BEFORE INSERT ON ordem_servico_anexos FOR EACH ROW
  IF NEW.empresa_id = 0 THEN SET NEW.empresa_id = fn_empresa_do_registro(NEW.ordem_uuid); END IF$$
CREATE TRIGGER tr_ordem_servico_itens_historico_empresa BEFORE INSERT ON ordem_servico_itens_historico FOR EACH ROW
  IF NEW.empresa_id = 0 THEN SET NEW.empresa_id = fn_empresa_do_registro(NEW.ordem_uuid); END IF$$
CREATE TRIGGER tr_ordem_servico_anexos_historico_empresa BEFORE INSERT ON ordem_servico_anexos_historico FOR EACH ROW
  IF NEW.empresa_id = 0 THEN SET NEW.empresa_id = fn_empresa_do_registro(NEW.ordem_uuid); END IF$$
CREATE TRIGGER tr_checklist_resposta_empresa_insercao BEFORE INSERT ON checklist_resposta FOR EACH ROW
  IF NEW.empresa_id = 0 THEN SET NEW.empresa_id = fn_empresa_do_registro(NEW.ordem_uuid); END IF$$
CREATE TRIGGER tr_ordem_campos_valor_empresa_insercao BEFORE INSERT ON ordem_campos_valor FOR EACH ROW
  IF NEW.empresa_id = 0 THEN SET NEW.empresa_id = fn_empresa_do_registro(NEW.ordem_uuid); END IF$$
CREATE TRIGGER tr_checklist_resposta_historico_empresa BEFORE INSERT ON checklist_resposta_historico FOR EACH ROW
  IF NEW.empresa_id = 0 THEN SET NEW.empresa_id = fn_empresa_do_registro(NEW.ordem_uuid); END IF$$
CREATE TRIGGER tr_ordem_campos_valor_historico_empresa BEFORE INSERT ON ordem_campos_valor_historico FOR EACH ROW
  IF NEW.empresa_id = 0 THEN SET NEW.empresa_id = fn_empresa_do_registro(NEW.ordem_uuid); END IF$$
CREATE TRIGGER tr_ordem_servico_itens_empresa_alteracao BEFORE UPDATE ON ordem_servico_itens FOR EACH ROW
BEGIN
  IF NEW.empresa_id <> OLD.empresa_id THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Um item não muda de empresa.';
  END IF;
END$$
CREATE TRIGGER tr_ordem_servico_anexos_empresa_alteracao BEFORE UPDATE ON ordem_servico_anexos FOR EACH ROW
BEGIN
  IF NEW.empresa_id <> OLD.empresa_id THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Um anexo não muda de empresa.';
  END IF;
END$$
-- An answer (a value) is named by its order and item (field) as much as by its UUID: an upsert on
-- that key must update it, never move it to another order or item.
CREATE TRIGGER tr_checklist_resposta_empresa_alteracao BEFORE UPDATE ON checklist_resposta FOR EACH ROW
BEGIN
  IF NEW.empresa_id <> OLD.empresa_id THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Uma resposta de checklist não muda de empresa.';
  ELSEIF NEW.ordem_uuid <> OLD.ordem_uuid OR NEW.item_id <> OLD.item_id THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Uma resposta de checklist não muda de ordem nem de item.';
  END IF;
END$$
CREATE TRIGGER tr_ordem_campos_valor_empresa_alteracao BEFORE UPDATE ON ordem_campos_valor FOR EACH ROW
BEGIN
  IF NEW.empresa_id <> OLD.empresa_id THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Um valor de campo não muda de empresa.';
  ELSEIF NEW.ordem_uuid <> OLD.ordem_uuid OR NEW.campo_id <> OLD.campo_id THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Um valor de campo não muda de ordem nem de campo.';
  END IF;
END$$

-- The company's schema of views: one view per table the devices use, named like it. Employees'
-- passwords reach a device only as digests, even on a server whose clear ones were not converted yet:
-- a clear one shows as 'sem-protecao', so the device can say why its employee cannot log in.
CREATE PROCEDURE preparar_esquema_empresa(IN p_empresa_id INT)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_base VARCHAR(64) DEFAULT REPLACE(DATABASE(), '`', '``');
  DECLARE v_esquema VARCHAR(80) DEFAULT CONCAT(v_base, '_empresa_', p_empresa_id);
  DECLARE v_colunas TEXT;
  EXECUTE IMMEDIATE CONCAT('CREATE DATABASE IF NOT EXISTS `', v_esquema,
                           '` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci');
  FOR t IN (SELECT 'empresas' AS tabela, 0 AS gravavel UNION ALL SELECT 'funcionario', 0
            UNION ALL SELECT 'produto_servico', 0 UNION ALL SELECT 'sinc_exclusoes', 0
            UNION ALL SELECT 'checklist_modelo', 0 UNION ALL SELECT 'checklist_itens', 0
            UNION ALL SELECT 'campos_personalizados', 0
            UNION ALL SELECT 'clientes', 1 UNION ALL SELECT 'ordem_servico', 1
            UNION ALL SELECT 'ordem_servico_itens', 1 UNION ALL SELECT 'ordem_servico_anexos', 1
            UNION ALL SELECT 'ordem_servico_historico', 1 UNION ALL SELECT 'ordem_servico_itens_historico', 1
            UNION ALL SELECT 'ordem_servico_anexos_historico', 1
            UNION ALL SELECT 'checklist_resposta', 1 UNION ALL SELECT 'ordem_campos_valor', 1
            UNION ALL SELECT 'checklist_resposta_historico', 1 UNION ALL SELECT 'ordem_campos_valor_historico', 1) DO
    SELECT GROUP_CONCAT(IF(COLUMN_NAME = 'Qorda_Pass',
                           'IF(COALESCE(Qorda_Pass, '''') = '''' OR Qorda_Pass LIKE ''pbkdf2-sha256$%'', '
                           'Qorda_Pass, ''sem-protecao'') AS Qorda_Pass',
                           CONCAT('`', COLUMN_NAME, '`'))
                        ORDER BY ORDINAL_POSITION SEPARATOR ', ')
      INTO v_colunas
      FROM information_schema.COLUMNS
     WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = t.tabela;
    EXECUTE IMMEDIATE CONCAT('CREATE OR REPLACE ALGORITHM = MERGE SQL SECURITY DEFINER VIEW `', v_esquema, '`.`',
                             t.tabela, '` AS SELECT ', v_colunas, ' FROM `', v_base, '`.`', t.tabela,
                             '` WHERE empresa_id = ', p_empresa_id,
                             IF(t.gravavel = 1, ' WITH CHECK OPTION', ''));
  END FOR;
END$$

-- Exactly the rights a device uses, on its company's views only.
CREATE PROCEDURE conceder_conta_dispositivo(IN p_usuario VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_conta VARCHAR(400);
  DECLARE v_esquema VARCHAR(80);
  SELECT CONCAT(QUOTE(usuario), '@', QUOTE(host)),
         CONCAT(REPLACE(DATABASE(), '`', '``'), '_empresa_', empresa_id)
    INTO v_conta, v_esquema
    FROM contas_dispositivo WHERE usuario = p_usuario;
  EXECUTE IMMEDIATE CONCAT('REVOKE ALL PRIVILEGES, GRANT OPTION FROM ', v_conta);
  FOR g IN (SELECT 'SELECT' AS direitos, 'empresas' AS tabela UNION ALL SELECT 'SELECT', 'funcionario'
            UNION ALL SELECT 'SELECT', 'produto_servico' UNION ALL SELECT 'SELECT', 'sinc_exclusoes'
            UNION ALL SELECT 'SELECT', 'checklist_modelo' UNION ALL SELECT 'SELECT', 'checklist_itens'
            UNION ALL SELECT 'SELECT', 'campos_personalizados'
            UNION ALL SELECT 'SELECT, INSERT, UPDATE', 'clientes'
            UNION ALL SELECT 'SELECT, INSERT, UPDATE', 'ordem_servico'
            UNION ALL SELECT 'SELECT, INSERT, UPDATE, DELETE', 'ordem_servico_itens'
            UNION ALL SELECT 'SELECT, INSERT, UPDATE, DELETE', 'ordem_servico_anexos'
            UNION ALL SELECT 'INSERT', 'ordem_servico_historico'
            UNION ALL SELECT 'INSERT', 'ordem_servico_itens_historico'
            UNION ALL SELECT 'INSERT', 'ordem_servico_anexos_historico'
            UNION ALL SELECT 'SELECT, INSERT, UPDATE, DELETE', 'checklist_resposta'
            UNION ALL SELECT 'SELECT, INSERT, UPDATE, DELETE', 'ordem_campos_valor'
            UNION ALL SELECT 'INSERT', 'checklist_resposta_historico'
            UNION ALL SELECT 'INSERT', 'ordem_campos_valor_historico') DO
    EXECUTE IMMEDIATE CONCAT('GRANT ', g.direitos, ' ON `', v_esquema, '`.`', g.tabela, '` TO ', v_conta);
  END FOR;
END$$

CREATE PROCEDURE criar_conta_dispositivo_da_empresa(IN p_empresa_id INT, IN p_nome_aparelho VARCHAR(150))
SQL SECURITY DEFINER
BEGIN
  DECLARE v_usuario VARCHAR(80) DEFAULT CONCAT('tvd_', LOWER(HEX(RANDOM_BYTES(6))));
  DECLARE v_senha VARCHAR(80) DEFAULT LOWER(HEX(RANDOM_BYTES(20)));
  DECLARE v_host VARCHAR(255) DEFAULT COALESCE(@host_dispositivo, '%');
  DECLARE v_tls TINYINT DEFAULT COALESCE(@exigir_tls_dispositivo, 1);
  CALL preparar_esquema_empresa(p_empresa_id);
  EXECUTE IMMEDIATE CONCAT('CREATE USER ', QUOTE(v_usuario), '@', QUOTE(v_host), ' IDENTIFIED BY ', QUOTE(v_senha),
                           IF(v_tls = 1, ' REQUIRE SSL', ' REQUIRE NONE'));
  INSERT INTO contas_dispositivo (usuario, host, empresa_id, nome_aparelho, exigir_tls)
  VALUES (v_usuario, v_host, p_empresa_id, p_nome_aparelho, v_tls);
  CALL conceder_conta_dispositivo(v_usuario);
  SELECT v_usuario AS usuario, v_senha AS senha, CONCAT(DATABASE(), '_empresa_', p_empresa_id) AS banco;
END$$

-- The account of a new device of the company with this CNPJ (punctuation is ignored).
CREATE PROCEDURE criar_conta_dispositivo(IN p_cnpj VARCHAR(30) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci, IN p_nome_aparelho VARCHAR(150))
SQL SECURITY DEFINER
BEGIN
  DECLARE v_empresa_id INT;
  SELECT empresa_id INTO v_empresa_id FROM empresas
   WHERE cnpj = REGEXP_REPLACE(UPPER(p_cnpj), '[^0-9A-Z]', '');
  IF v_empresa_id IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nenhuma empresa com esse CNPJ.';
  END IF;
  CALL criar_conta_dispositivo_da_empresa(v_empresa_id, p_nome_aparelho);
END$$

-- A lost device: no new session, and the open ones end now.
CREATE PROCEDURE revogar_conta_dispositivo(IN p_usuario VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci)
SQL SECURITY DEFINER
BEGIN
  DECLARE v_host VARCHAR(255);
  SELECT host INTO v_host FROM contas_dispositivo WHERE usuario = p_usuario;
  IF v_host IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nenhuma conta de aparelho com esse usuário.';
  END IF;
  EXECUTE IMMEDIATE CONCAT('DROP USER IF EXISTS ', QUOTE(p_usuario), '@', QUOTE(v_host));
  EXECUTE IMMEDIATE CONCAT('KILL CONNECTION USER ', QUOTE(p_usuario));
  UPDATE contas_dispositivo SET revogada_em = COALESCE(revogada_em, CURRENT_TIMESTAMP) WHERE usuario = p_usuario;
END$$

-- Every live account's views and grants made again.
CREATE PROCEDURE atualizar_contas_dispositivo()
SQL SECURITY DEFINER
BEGIN
  FOR e IN (SELECT DISTINCT empresa_id FROM contas_dispositivo WHERE revogada_em IS NULL) DO
    CALL preparar_esquema_empresa(e.empresa_id);
  END FOR;
  FOR c IN (SELECT usuario FROM contas_dispositivo c
            WHERE revogada_em IS NULL
              AND EXISTS (SELECT 1 FROM mysql.user u WHERE u.User = c.usuario AND u.Host = c.host)) DO
    CALL conceder_conta_dispositivo(c.usuario);
  END FOR;
END$$

DELIMITER ;

CALL atualizar_contas_dispositivo();
